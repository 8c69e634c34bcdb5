/*
 * Serves a list view one row per variable record and keeps a pending flag for each row beside
 * records it only refers to. The view reads through rowCount and data, while setPending changes
 * one flag and announces it, so that the view asks data again for that row. The flags are sized
 * once, at construction, so the record list must keep its length while the model lives.
 */
#include "preview/app/VariableListModel.h"

#include <QFont>
#include <QGuiApplication>

#include "preview/app/PendingMark.h"

namespace zu::preview {

VariableListModel::VariableListModel(const std::vector<VariableRecord>& variables, QObject* parent)
    : QAbstractListModel(parent),
      variables(variables),
      pendingRows(variables.size(), false),
      markedIcon(PendingMark::icon(QGuiApplication::palette(), true)),
      unmarkedIcon(PendingMark::icon(QGuiApplication::palette(), false)) {}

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
      return PendingMark::text(name(index.row()), pending);
    case Qt::ToolTipRole:
      return pending ? tr("%1: changes pending").arg(name(index.row())) : name(index.row());
    case Qt::DecorationRole:
      return pending ? markedIcon : unmarkedIcon;
    case Qt::FontRole:
      return pending ? QVariant(PendingMark::font(QGuiApplication::font(), true)) : QVariant();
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
  // Stored before the signal goes out: a directly connected view may call data from within the
  // emit and must find the new state there.
  pendingRows[static_cast<std::size_t>(row)] = pending;
  const QModelIndex changed = index(row);
  emit dataChanged(changed, changed,
                   {Qt::DisplayRole, Qt::ToolTipRole, Qt::DecorationRole, Qt::FontRole});
}

}  // namespace zu::preview
