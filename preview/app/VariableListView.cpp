#include "preview/app/VariableListView.h"

#include <QScrollBar>
#include <algorithm>

#include "preview/app/PendingMark.h"

namespace zu::preview {

namespace {

// Beyond this many characters a name is cut: the page beside it needs room
// too, and the splitter gives the list more at the user's wish.
constexpr int kMostCharacters = 50;
// The mark's dot before a name.
constexpr int kMarkSide = 16;

}  // namespace

VariableListView::VariableListView(QWidget* parent) : QListView(parent) {
  setUniformItemSizes(true);
}

// The item view's own handling: the changed rows repainted, their editors
// and accessibility told; not the list view's, which lays out all rows.
void VariableListView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                   const QVector<int>& roles) {
  QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
}

void VariableListView::setLongestName(const QString& name) {
  longestName = name;
  updateGeometry();
}

// The longest name as a row shows it with changes pending: bold, its mark
// after it and the dot before it; then the frame and the scroll bar.
QSize VariableListView::sizeHint() const {
  QSize hint = QListView::sizeHint();
  const QFontMetrics bold(PendingMark::font(font(), true));
  const int text = bold.horizontalAdvance(PendingMark::text(longestName, true));
  const int row = kMarkSide + 3 * fontMetrics().averageCharWidth() + text;
  const int chrome = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
  const int most = fontMetrics().averageCharWidth() * kMostCharacters;
  hint.setWidth(std::max(hint.width(), std::min(row, most) + chrome));
  return hint;
}

}  // namespace zu::preview
