#include "preview/app/PendingMark.h"

#include <QPainter>
#include <QPen>
#include <QPixmap>

namespace zu::preview {

namespace {

constexpr int kSide = 16;

}  // namespace

QString PendingMark::text(const QString& name, bool pending) {
  return pending ? QStringLiteral("%1 *").arg(name) : name;
}

QFont PendingMark::font(QFont font, bool pending) {
  font.setBold(pending);
  return font;
}

QIcon PendingMark::icon(const QPalette& palette, bool pending) {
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

}  // namespace zu::preview
