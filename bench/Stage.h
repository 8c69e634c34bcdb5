#pragma once

#include <QWidget>

namespace zu::bench {

// One shown, inactive top-level window that holds both sides of a comparison
// side by side, so that both are exposed and painted alike: on some platforms
// a window shown after another is not, which would favour one side. Declare it
// before the widgets it holds, so that they go first.
class Stage {
 public:
  Stage();

  // Puts the widget in the window, right of those already there.
  void add(QWidget& side);
  // Shows the window and lets Qt settle.
  void show();

 private:
  QWidget window;
};

}  // namespace zu::bench
