#pragma once

#include <QDialog>
#include <QMessageBox>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "preview/changes/LearntEditors.h"
#include "preview/changes/TrackedPage.h"
#include "preview/services/HelpViewer.h"
#include "preview/services/WheelFocusGuard.h"
#include "preview/session/VariablesSession.h"

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QSplitter;
class QTabWidget;

namespace zu::preview {

class ChangesView;
class DefaultMarks;
class PageStack;
class StatusLine;
class VariableColumn;

// The variable-properties dialog of the preview: the variables on the left,
// under a filter by name and a toggle for those with changes pending; on the
// right the variable's data type, whether it keeps the "Logging" group, and
// the Logging page in a tab. Only the page on show lives: a variable left with
// changes pending keeps what a save of its page wrote, and its page is made
// again from that when it is shown again, so that memory and every step cost
// the same however many variables the file holds. The variables, their
// pending changes and the save are the session's (VariablesSession): the
// dialog is its widgets and their wiring. OK and Apply write the pending
// changes to the file.
// Beside the page, the "Changes" view shows what they would write: Apply is
// enabled only then, OK with nothing pending writes nothing, and Cancel asks
// before it discards changes the user made. Reset and Restore Defaults load
// the shown page again, from the stored variable or as a new page shows it.
// While a variable does not keep the Logging group its page is disabled: a
// save without the group writes none of the page's settings.
class PreviewDialog : public QDialog {
  Q_OBJECT

 public:
  explicit PreviewDialog(std::unique_ptr<VariablesSession> session, QWidget* parent = nullptr);
  ~PreviewDialog() override;

  int variableCount() const { return session->count(); }
  QString variableName(int index) const;
  void selectVariable(int index);
  // Saves the page on show as OK does and writes the file with every
  // variable's pending changes. False when the file could not be written;
  // the status line tells why.
  bool apply();
  QString statusText() const;
  const HelpViewer& helpViewer() const { return session->services().help; }
  VariablesSession& variables() { return *session; }
  // What OK would write, over every variable shown so far.
  std::vector<PropertyChange> pendingChanges() const;
  // Asked by Cancel with changes of the user's pending: Save applies them and
  // closes, Discard closes without them, anything else goes back to the
  // dialog. By default a message box asks, with Cancel as its default.
  void setDiscardQuestion(std::function<QMessageBox::StandardButton()> ask) {
    askDiscard = std::move(ask);
  }
  void reject() override;

 private:
  void buildWidgets(const QString& pageTitle);
  void giveMnemonics();
  // The variable on show, the focus in the editor of the change where known.
  void showChange(int index, const PropertyChange& change);
  // The one change taken back; the page on show follows where it is the
  // variable's.
  void revertChange(int index, const PropertyChange& change);
  // The same for a variable whose page is not on show: its pending change alone.
  void revertPending(int index, const PropertyChange& change, const VariableRecord& stored,
                     const VariableRecord& written);
  void showVariable(int index);
  // The page on show made for the variable; the one before dropped, its
  // changes taken in first.
  void trackPage(int index);
  // The page on show made for the variable from what the session holds.
  void makePage(int index);
  void chooseDataType(int selectorIndex);
  void showHelp();
  void pressOk();
  void resetPage();
  void loadDefaults();
  // A scratch save of the page on show, then its changes on show.
  void updateChanges();
  // The changes of the page on show taken from its tracker into the view,
  // its mark and the pending variables.
  void refreshChanges();
  // Apply and Reset, enabled only while they have something to do.
  void showPendingState();
  // The focus off a button about to be disabled, onto OK, before Qt would
  // hand it on to the next button in the chain.
  void keepFocusOffDisabled(QWidget* button, bool enabled);
  // apply() once the changes are up to date with the page on show.
  bool writePending();
  // The page on show saved as OK saves it, into the session's pending changes.
  void saveShownPage();
  void takeSaved();
  // After a refused save that took in the file as it is now: every pending
  // change shown against that, and the page on show made from it.
  void showCarriedChanges();
  void fitOnScreen();
  void showStatus(const QString& text);
  // The marks of the settings unlike their defaults, while they are asked for.
  void markDefaults();
  // Runs a page operation for a button or a selector, where an exception
  // cannot pass to Qt's event loop: it ends in the status line instead.
  template <typename Action>
  void guarded(Action action);

  std::unique_ptr<VariablesSession> session;
  // Which editor writes which property, for each data type, from every page
  // so far: a page made again tells its changes in its terms from the start.
  LearntEditors learntEditors;
  // After the services the page uses, so destroyed before them.
  std::unique_ptr<TrackedPage> shown;
  // Before the page on show, so its page of defaults and marks go first.
  std::unique_ptr<DefaultMarks> defaultMarks;
  std::function<QMessageBox::StandardButton()> askDiscard;
  WheelFocusGuard wheelGuard;
  int current = -1;

  VariableColumn* variableColumn = nullptr;
  QComboBox* dataTypeSelector = nullptr;
  QCheckBox* enabledBox = nullptr;
  QTabWidget* tabs = nullptr;
  PageStack* pageStack = nullptr;
  ChangesView* changesView = nullptr;
  StatusLine* status = nullptr;
  QDialogButtonBox* buttons = nullptr;
};

}  // namespace zu::preview
