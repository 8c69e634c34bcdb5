#include "bench/FirstPaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include "bench/Measure.h"

namespace zu::bench {

namespace {

// The expose is delivered on the first pass; the bound only keeps a platform
// that never exposes from hanging the run.
constexpr int kMaxPasses = 100;

}  // namespace

bool FirstPaint::showAndPaint(QWidget& window) {
  FirstPaint watch;
  window.installEventFilter(&watch);
  showInactive(window);
  for (int pass = 0; pass < kMaxPasses && !watch.painted; ++pass) {
    QCoreApplication::processEvents();
  }
  window.removeEventFilter(&watch);
  return watch.painted;
}

bool FirstPaint::eventFilter(QObject* /*watched*/, QEvent* event) {
  if (event->type() == QEvent::Paint) {
    painted = true;
  }
  return false;
}

}  // namespace zu::bench
