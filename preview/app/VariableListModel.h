#pragma once

#include <QAbstractListModel>
#include <vector>

#include "preview/file/VariablesDocument.h"

namespace zu::preview {

// The dialog's list of variables: their names, each with a leading mark and
// in bold while it has changes pending. The mark leads, so that a name cut
// short to the list's width still shows it. Reads the names from the
// document it is given, which must outlive it; nothing is copied per row.
class VariableListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  // Before the name of a variable with changes pending.
  static const QString kPendingMark;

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
};

}  // namespace zu::preview
