#include "preview/app/ButtonTabOrder.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QLayout>

namespace zu::preview {

void ButtonTabOrder::place(QWidget* before, QDialogButtonBox* buttons, QWidget* after) {
  // With the box as a proxy of its first button, Tab from a button that comes
  // before the box in the chain lands on the box and so on that first button.
  buttons->setFocusProxy(nullptr);
  QWidget* previous = before;
  QLayout* layout = buttons->layout();
  for (int index = 0; layout != nullptr && index < layout->count(); ++index) {
    if (auto* button = qobject_cast<QAbstractButton*>(layout->itemAt(index)->widget())) {
      QWidget::setTabOrder(previous, button);
      previous = button;
    }
  }
  QWidget::setTabOrder(previous, after);
}

}  // namespace zu::preview
