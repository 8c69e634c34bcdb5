#include "preview/app/StatusLine.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QTextOption>

namespace zu::preview {

namespace {

// Widths a status line asks for: room for a few words; the layout gives it more.
constexpr int kHintCharacters = 20;

// Screen readers speak a status bar's changes and read it on request, which
// they do not for a plain label.
QAccessibleInterface* statusBarInterface(const QString& className, QObject* object) {
  if (className == QLatin1String(StatusLine::staticMetaObject.className()) &&
      object->isWidgetType()) {
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::StatusBar);
  }
  return nullptr;
}

}  // namespace

StatusLine::StatusLine(QWidget* parent) : QWidget(parent) {
  static const bool installed = [] {
    QAccessible::installFactory(&statusBarInterface);
    return true;
  }();
  Q_UNUSED(installed);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void StatusLine::setText(const QString& text) {
  message = text;
  // Named by its message (this tells of the change of name), then the
  // message as an alert: the name alone a screen reader speaks only while
  // the focus is on it.
  setAccessibleName(text);
  QAccessibleEvent alert(this, QAccessible::Alert);
  QAccessible::updateAccessibility(&alert);
  updateToolTip();
  update();
}

QSize StatusLine::sizeHint() const {
  return {fontMetrics().averageCharWidth() * kHintCharacters, fontMetrics().lineSpacing() * kLines};
}

QSize StatusLine::minimumSizeHint() const { return sizeHint(); }

QStringList StatusLine::linesFor(int width) const {
  QTextLayout layout(message, font());
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  option.setTextDirection(layoutDirection());
  layout.setTextOption(option);
  QStringList lines;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    if (lines.size() == kLines - 1) {
      // The last line holds the rest, cut where it does not fit.
      const QString rest = message.mid(line.textStart());
      lines << fontMetrics().elidedText(rest, Qt::ElideRight, width);
      break;
    }
    lines << message.mid(line.textStart(), line.textLength());
  }
  layout.endLayout();
  return lines;
}

void StatusLine::updateToolTip() {
  const QStringList lines = shownLines();
  const bool cut = !lines.isEmpty() && lines.last() != message.right(lines.last().size());
  setToolTip(cut ? message : QString());
}

void StatusLine::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const int height = fontMetrics().lineSpacing();
  int top = 0;
  for (const QString& line : shownLines()) {
    style()->drawItemText(&painter, QRect(0, top, width(), height),
                          Qt::AlignLeading | Qt::AlignVCenter | Qt::TextSingleLine, palette(),
                          isEnabled(), line.trimmed(), QPalette::WindowText);
    top += height;
  }
}

void StatusLine::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  updateToolTip();
}

void StatusLine::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    updateGeometry();
    updateToolTip();
  }
}

}  // namespace zu::preview
