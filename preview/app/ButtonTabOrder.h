#pragma once

class QDialogButtonBox;
class QWidget;

namespace zu::preview {

// Puts a button box's buttons into the Tab chain in the order they stand on
// screen (the box's layout order, which a right-to-left layout mirrors), between
// the widget before them and the one after. Qt's button box keeps an order of
// its own that does not follow its layout, and Qt 6.4's box is the focus proxy
// of its first button, so that Tab reaching the box goes back to that button.
class ButtonTabOrder {
 public:
  static void place(QWidget* before, QDialogButtonBox* buttons, QWidget* after);
};

}  // namespace zu::preview
