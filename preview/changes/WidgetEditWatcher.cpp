/*
 * Connects the notify signals of a widget tree to one slot, which collects the senders and queues
 * a single edited() for them.
 */
#include "preview/changes/WidgetEditWatcher.h"

#include <QMetaProperty>

namespace zu::preview {

WidgetEditWatcher::WidgetEditWatcher(QWidget* root) : root(root) { follow(); }

void WidgetEditWatcher::follow() {
  if (!root) {
    return;
  }
  const QMetaMethod note = metaObject()->method(metaObject()->indexOfSlot("noteChange()"));
  for (QWidget* widget : root->findChildren<QWidget*>()) {
    const QMetaProperty property = widget->metaObject()->userProperty();
    if (property.isValid() && property.hasNotifySignal()) {
      // The unique connection lets follow run again without doubling the signals of widgets
      // already followed.
      connect(widget, property.notifySignal(), this, note, Qt::UniqueConnection);
    }
  }
}

void WidgetEditWatcher::noteChange() {
  if (quiet > 0) {
    return;
  }
  if (auto* widget = qobject_cast<QWidget*>(sender())) {
    touched.emplace_back(widget);
  }
  if (due) {
    return;
  }
  due = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Cleared before the signal, so that a change made while edited() is handled queues
        // another.
        due = false;
        emit edited();
      },
      Qt::QueuedConnection);
}

}  // namespace zu::preview
