#pragma once

#include <QListView>

namespace zu::preview {

// The dialog's list of variables: a list view of rows all of one size, in
// which a change of a row's data (its mark of pending changes) repaints that
// row and lays out nothing. A plain list view lays out every row again on
// any change of data, which with a million variables costs a click tens of
// milliseconds.
class VariableListView : public QListView {
  Q_OBJECT

 public:
  explicit VariableListView(QWidget* parent = nullptr);

 protected:
  void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                   const QVector<int>& roles) override;
};

}  // namespace zu::preview
