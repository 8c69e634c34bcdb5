#pragma once

#include <QObject>

class QWidget;

namespace zu::bench {

// Shows a top-level widget and waits until Qt has painted it for the first
// time: the platform exposes the new window, and the expose paints the whole
// tree into the window's backing store before the event returns.
class FirstPaint : public QObject {
 public:
  // Shows the window without activating it; false where no paint came.
  static bool showAndPaint(QWidget& window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool painted = false;
};

}  // namespace zu::bench
