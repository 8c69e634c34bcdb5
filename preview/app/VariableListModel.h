#pragma once

#include <QAbstractListModel>
#include <QIcon>
#include <vector>

#include "preview/file/VariablesDocument.h"

namespace zu::preview {

// The dialog's list of variables: their names, each marked as PendingMark
// marks it while it has changes pending (a leading dot, which a name cut
// short to the list's width keeps in sight, bold, a star after the name).
// Reads the names from the document it is given, which must outlive it;
// nothing is kept per row but the mark.
class VariableListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  explicit VariableListModel(const std::vector<VariableRecord>& variables,
                             QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  const QString& name(int row) const;
  bool isPending(int row) const;
  // Only the row changes: no other row is asked for its data again.
  void setPending(int row, bool pending);

 private:
  const std::vector<VariableRecord>& variables;
  std::vector<bool> pendingRows;
  // The two icons, made once rather than for every row painted.
  QIcon markedIcon;
  QIcon unmarkedIcon;
};

}  // namespace zu::preview
