/*
 * Adding a widget to the layout makes the window its parent; show then settles Qt.
 */
#include "bench/Stage.h"

#include <QHBoxLayout>

#include "bench/Measure.h"

namespace zu::bench {

Stage::Stage() { window.setLayout(new QHBoxLayout()); }

void Stage::add(QWidget& side) { window.layout()->addWidget(&side); }

void Stage::show() {
  showInactive(window);
  settle();
}

}  // namespace zu::bench
