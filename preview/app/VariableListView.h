#pragma once

#include <QListView>

namespace zu::preview {

// The dialog's list of variables: a list view of rows all of one size, in
// which a change of a row's data (its mark of pending changes) repaints that
// row and lays out nothing. A plain list view lays out every row again on
// any change of data, which with a million variables costs a click tens of
// milliseconds. It asks for the width of the longest name, marked, up to
// a limit, so that a plant's names are not cut where the window has room.
class VariableListView : public QListView {
  Q_OBJECT

 public:
  explicit VariableListView(QWidget* parent = nullptr);

  // The name of the most characters, found once over the model's names.
  void setLongestName(const QString& name);
  QSize sizeHint() const override;

 protected:
  void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                   const QVector<int>& roles) override;

 private:
  QString longestName;
};

}  // namespace zu::preview
