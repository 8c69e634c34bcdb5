#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <utility>
#include <vector>

namespace zu::preview {

// Tells when the user may have changed something in a widget tree it knows
// nothing of: every widget's user property (a check box's checked, a spin
// box's value, a line edit's text, ...) is followed through its notify
// signal. The changes of one turn of the event loop come as one edited(),
// after it, so that nobody saves a page from inside its own slot.
class WidgetEditWatcher : public QObject {
  Q_OBJECT

 public:
  explicit WidgetEditWatcher(QWidget* root);

  // Follows the widgets added to the tree since the last call as well.
  void follow();
  // The widgets the user changed since the last call.
  std::vector<QPointer<QWidget>> takeTouched() { return std::exchange(touched, {}); }
  // Runs a call of the host's own into the page: the changes it makes are not
  // the user's and are not reported.
  template <typename Call>
  void ignoring(Call&& call) {
    ++quiet;
    try {
      call();
    } catch (...) {
      --quiet;
      throw;
    }
    --quiet;
  }

 signals:
  void edited();

 private slots:
  void noteChange();

 private:
  QPointer<QWidget> root;
  std::vector<QPointer<QWidget>> touched;
  int quiet = 0;
  bool due = false;
};

}  // namespace zu::preview
