#include "preview/app/VariableListView.h"

namespace zu::preview {

VariableListView::VariableListView(QWidget* parent) : QListView(parent) {
  setUniformItemSizes(true);
}

// The item view's own handling: the changed rows repainted, their editors
// and accessibility told; not the list view's, which lays out all rows.
void VariableListView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                   const QVector<int>& roles) {
  QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
}

}  // namespace zu::preview
