#include "preview/app/VariableListModel.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QPixmap>

namespace zu::preview {

namespace {

// A variable with changes pending is bold, with a star after its name and a
// leading dot in the text's colour, which stays in sight where a narrow list
// elides the end of the name. An unmarked variable gets an empty icon of the
// same size, so that a mark shifts no name.
constexpr int kSide = 16;

QString markedText(const QString& name, bool pending) {
  return pending ? QStringLiteral("%1 *").arg(name) : name;
}

QIcon markIcon(const QPalette& palette, bool pending) {
  QPixmap dot(kSide, kSide);
  dot.fill(Qt::transparent);
  if (pending) {
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    // The text's colour ringed with the field's: in sight on a selected row too.
    painter.setPen(QPen(palette.color(QPalette::Base), 1.5));
    painter.setBrush(palette.color(QPalette::Text));
    painter.drawEllipse(QRectF(kSide * 0.25, kSide * 0.25, kSide * 0.5, kSide * 0.5));
  }
  return QIcon(dot);
}

QFont boldFont() {
  QFont font = QGuiApplication::font();
  font.setBold(true);
  return font;
}

}  // namespace

VariableListModel::VariableListModel(const VariableList& variables, QObject* parent)
    : QAbstractListModel(parent),
      variables(variables),
      markedIcon(markIcon(QGuiApplication::palette(), true)),
      unmarkedIcon(markIcon(QGuiApplication::palette(), false)) {}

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
      return markedText(name(index.row()), pending);
    case Qt::ToolTipRole:
      return pending ? tr("%1: changes pending").arg(name(index.row())) : name(index.row());
    case Qt::DecorationRole:
      return pending ? markedIcon : unmarkedIcon;
    case Qt::FontRole:
      return pending ? QVariant(boldFont()) : QVariant();
    default:
      return QVariant();
  }
}

void VariableListModel::markChanged(int row) {
  const QModelIndex changed = index(row);
  emit dataChanged(changed, changed,
                   {Qt::DisplayRole, Qt::ToolTipRole, Qt::DecorationRole, Qt::FontRole});
}

}  // namespace zu::preview
