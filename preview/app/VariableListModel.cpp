/*
 * Answers the view's questions about a row straight from the variable list, so a new mark shows
 * only once markChanged() has told the view to ask again.
 */
#include "preview/app/VariableListModel.h"

#include <QFont>
#include <QGuiApplication>

#include "preview/app/PendingMark.h"

namespace zu::preview {

VariableListModel::VariableListModel(const VariableList& variables, QObject* parent)
    : QAbstractListModel(parent),
      variables(variables),
      markedIcon(PendingMark::icon(QGuiApplication::palette(), true)),
      unmarkedIcon(PendingMark::icon(QGuiApplication::palette(), false)) {}

int VariableListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : variables.count();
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
      // An invalid value leaves an unmarked row in the view's own font.
      return pending ? QVariant(PendingMark::font(QGuiApplication::font(), true)) : QVariant();
    default:
      return QVariant();
  }
}

void VariableListModel::markChanged(int row) {
  const QModelIndex changed = index(row);
  // These are the roles data() answers from the mark; one added there that depends on the mark
  // belongs here too.
  emit dataChanged(changed, changed,
                   {Qt::DisplayRole, Qt::ToolTipRole, Qt::DecorationRole, Qt::FontRole});
}

}  // namespace zu::preview
