#include "preview/app/VariableListModel.h"

#include <QFont>

namespace zu::preview {

const QString VariableListModel::kPendingMark = QStringLiteral("* ");

VariableListModel::VariableListModel(const std::vector<VariableRecord>& variables, QObject* parent)
    : QAbstractListModel(parent), variables(variables), pendingRows(variables.size(), false) {}

int VariableListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(variables.size());
}

QVariant VariableListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) {
    return QVariant();
  }
  const bool pending = isPending(index.row());
  switch (role) {
    case Qt::DisplayRole:
      return pending ? kPendingMark + name(index.row()) : name(index.row());
    case Qt::ToolTipRole:
      return pending ? tr("%1: changes pending").arg(name(index.row())) : name(index.row());
    case Qt::FontRole: {
      if (!pending) {
        return QVariant();
      }
      QFont bold;
      bold.setBold(true);
      return bold;
    }
    default:
      return QVariant();
  }
}

const QString& VariableListModel::name(int row) const {
  return variables[static_cast<std::size_t>(row)].name;
}

bool VariableListModel::isPending(int row) const {
  return pendingRows[static_cast<std::size_t>(row)];
}

void VariableListModel::setPending(int row, bool pending) {
  if (isPending(row) == pending) {
    return;
  }
  pendingRows[static_cast<std::size_t>(row)] = pending;
  const QModelIndex changed = index(row);
  emit dataChanged(changed, changed, {Qt::DisplayRole, Qt::ToolTipRole, Qt::FontRole});
}

}  // namespace zu::preview
