/*
 * Walks the labels under a page and sets the missing buddies. For each label it first finds the
 * layout that holds it, then the widget below it there, and accepts that widget only if the Tab
 * key can reach it. A label that fails at one of these steps stays as it was.
 */
#include "preview/services/CaptionBuddies.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>

namespace zu::preview {

void CaptionBuddies::pair(QWidget* page) {
  for (QLabel* label : page->findChildren<QLabel*>()) {
    if (label->buddy() != nullptr) {
      continue;
    }
    if (QWidget* editor = editorUnder(label)) {
      label->setBuddy(editor);
    }
  }
}

QWidget* CaptionBuddies::editorUnder(QLabel* label) {
  QWidget* parent = label->parentWidget();
  QLayout* layout = parent != nullptr ? layoutHolding(label, parent->layout()) : nullptr;
  if (layout == nullptr) {
    return nullptr;
  }
  QWidget* below = widgetBelowIn(layout, layout->indexOf(label));
  const bool takesFocus = below != nullptr && (below->focusPolicy() & Qt::TabFocus) != 0;
  return takesFocus ? below : nullptr;
}

// The item directly below: the next one in a column, the cell under it in a
// grid (in the label's first column). A row has nothing below.
QWidget* CaptionBuddies::widgetBelowIn(QLayout* layout, int index) {
  QLayoutItem* item = nullptr;
  if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
    int row = 0;
    int column = 0;
    int rowSpan = 0;
    int columnSpan = 0;
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    // Adding the span skips the rows the label itself covers: at row 2 with a row span of 2, the
    // cell looked up is in row 4.
    item = grid->itemAtPosition(row + rowSpan, column);
  } else if (auto* box = qobject_cast<QBoxLayout*>(layout)) {
    if (box->direction() == QBoxLayout::TopToBottom) {
      item = box->itemAt(index + 1);
    } else if (box->direction() == QBoxLayout::BottomToTop) {
      // At either end of the box the index falls outside it, and itemAt answers null.
      item = box->itemAt(index - 1);
    }
  }
  return item != nullptr ? item->widget() : nullptr;
}

// Searches depth first through nested layouts. An item that is no layout gives null here, which
// ends that branch.
QLayout* CaptionBuddies::layoutHolding(QWidget* widget, QLayout* layout) {
  if (layout == nullptr || layout->indexOf(widget) >= 0) {
    return layout;
  }
  for (int index = 0; index < layout->count(); ++index) {
    if (QLayout* found = layoutHolding(widget, layout->itemAt(index)->layout())) {
      return found;
    }
  }
  return nullptr;
}

}  // namespace zu::preview
