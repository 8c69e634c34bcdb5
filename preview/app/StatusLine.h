#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

namespace zu::preview {

// The dialog's line for the outcome of a save, of help and of a page's
// failure. It never asks for more width than a few words: a message wraps,
// between words or else anywhere (a path has no spaces), into lines of a
// height kept whatever it says, and what does not fit ends in an ellipsis,
// the whole message in the tooltip; so a message never widens the dialog.
// A screen reader finds it as a status bar named by its message, and hears
// each message as it is shown, wherever the focus is.
class StatusLine : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kLines = 2;

  explicit StatusLine(QWidget* parent = nullptr);

  QString text() const { return message; }
  void setText(const QString& text);
  // What it shows at its width, one entry a line.
  QStringList shownLines() const { return linesFor(width()); }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QStringList linesFor(int width) const;
  // The whole message as the tooltip, where the lines cut it.
  void updateToolTip();

  QString message;
};

}  // namespace zu::preview
