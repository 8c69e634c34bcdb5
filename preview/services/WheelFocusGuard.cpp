/*
 * Installs one event filter on the combo and spin boxes of a tree and swallows wheel events for
 * those without focus.
 */
#include "preview/services/WheelFocusGuard.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QWidget>

namespace zu::preview {

namespace {

bool guarded(const QWidget* widget) {
  return qobject_cast<const QComboBox*>(widget) != nullptr ||
         qobject_cast<const QAbstractSpinBox*>(widget) != nullptr;
}

}  // namespace

void WheelFocusGuard::guard(QWidget* root) {
  QList<QWidget*> widgets = root->findChildren<QWidget*>();
  // findChildren leaves out the root itself, which may be such an editor.
  widgets.append(root);
  for (QWidget* widget : widgets) {
    if (guarded(widget)) {
      if (widget->focusPolicy() == Qt::WheelFocus) {
        // StrongFocus still accepts Tab and click, but not the wheel.
        widget->setFocusPolicy(Qt::StrongFocus);
      }
      widget->removeEventFilter(this);
      widget->installEventFilter(this);
    }
  }
}

// Ignored, the event travels on to the parent, which may scroll.
bool WheelFocusGuard::eventFilter(QObject* watched, QEvent* event) {
  // The cast relies on guard installing this filter on widgets only.
  if (event->type() == QEvent::Wheel && !static_cast<QWidget*>(watched)->hasFocus()) {
    event->ignore();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace zu::preview
