#pragma once

#include <QAbstractListModel>
#include <QIcon>

#include "preview/session/VariableList.h"

namespace zu::preview {

// The dialog's list of variables: their names, each marked as PendingMark
// marks it while it has changes pending (a leading dot, which a name cut
// short to the list's width keeps in sight, bold, a star after the name).
// Reads names and marks from the list it is given, which must outlive it,
// and keeps nothing per row.
class VariableListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  explicit VariableListModel(const VariableList& variables, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  QString name(int row) const { return variables.name(row); }
  bool isPending(int row) const { return variables.isPending(row); }
  // The row's mark changed: only the row changes, no other row is asked for
  // its data again.
  void markChanged(int row);

 private:
  const VariableList& variables;
  // The two icons, made once rather than for every row painted.
  QIcon markedIcon;
  QIcon unmarkedIcon;
};

}  // namespace zu::preview
