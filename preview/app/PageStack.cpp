#include "preview/app/PageStack.h"

namespace zu::preview {

void PageStack::showPage(QWidget* page) {
  QWidget* shown = currentWidget();
  if (shown == page) {
    return;
  }
  if (shown != nullptr) {
    removeWidget(shown);
    shown->setParent(nullptr);
  }
  addWidget(page);
}

}  // namespace zu::preview
