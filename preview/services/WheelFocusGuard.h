#pragma once

#include <QObject>

class QWidget;

namespace zu::preview {

// Keeps a mouse wheel turned over a combo box or spin box that the user has
// not focused from changing it: the wheel goes on to the widgets around it,
// as if the editor were not there, and no longer gives such editors the focus.
// Works on any widget tree, the pages' included.
class WheelFocusGuard : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // Guards every combo box and spin box in the tree as it is now.
  void guard(QWidget* root);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace zu::preview
