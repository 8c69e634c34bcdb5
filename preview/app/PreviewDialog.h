#pragma once

#include <QDialog>
#include <QMessageBox>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "preview/changes/ChangeTracker.h"
#include "preview/file/DataTypeTable.h"
#include "preview/file/OutputFile.h"
#include "preview/file/VariablesDocument.h"
#include "preview/module/PageModule.h"
#include "preview/module/PageSlot.h"
#include "preview/services/HelpViewer.h"
#include "preview/services/PreviewCatalog.h"
#include "preview/services/PreviewEnvironment.h"
#include "preview/services/PreviewPropertySet.h"
#include "preview/services/WheelFocusGuard.h"

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QListWidget;
class QTabWidget;

namespace zu::preview {

class ChangesView;
class PageStack;

// The variable-properties dialog of the preview: the variables on the left;
// on the right the variable's data type, whether it keeps the "Logging" group,
// and the Logging page in a tab. Each variable gets its own page the first
// time it is shown, kept until the dialog closes. The dialog edits copies of
// the variables; OK and Apply save every page opened and write the file.
// Beside the page, the "Changes" view shows what they would write: Apply is
// enabled only then, OK with nothing pending writes nothing, and Cancel asks
// before it discards changes the user made. Reset and Restore Defaults load
// the shown page again, from the stored variable or as a new page shows it.
// While a variable does not keep the Logging group its page is disabled: a
// save without the group writes none of the page's settings.
class PreviewDialog : public QDialog {
  Q_OBJECT

 public:
  struct Settings {
    // Where OK and Apply write; empty: nowhere, the changes stay in memory.
    QString outputPath;
    bool managerTool = false;
    // The output file as it was read, where it is the file the variables came
    // from; otherwise it is seen as the dialog opens.
    std::optional<FileState> outputRead = std::nullopt;
  };

  PreviewDialog(const PageModule& module, VariablesDocument document, Settings settings,
                QWidget* parent = nullptr);
  ~PreviewDialog() override;

  int variableCount() const { return static_cast<int>(sets.size()); }
  QString variableName(int index) const;
  void selectVariable(int index);
  // Saves every page opened so far as OK does and writes the file. False when
  // the file could not be written; the status line tells why.
  bool apply();
  // The variables as the last apply left them.
  const VariablesDocument& document() const { return saved; }
  QString statusText() const;
  const HelpViewer& helpViewer() const { return help; }
  // What OK would write, over every page opened so far.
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
  void showVariable(int index);
  void chooseDataType(int selectorIndex);
  void showHelp();
  void pressOk();
  void resetPage();
  void loadDefaults();
  // A scratch save of the page (all opened pages), then the changes on show.
  void updateChanges(int index);
  void updateAllChanges();
  // The variable's changes taken from its tracker into the view and its mark.
  void refreshChanges(int index);
  void refreshAllChanges();
  // Apply and Reset, enabled only while they have something to do.
  void showPendingState();
  // The focus off a button about to be disabled, onto OK, before Qt would
  // hand it on to the next button in the chain.
  void keepFocusOffDisabled(QWidget* button, bool enabled);
  bool userChangesPending() const;
  bool userChangesPending(int index) const;
  void fitOnScreen();
  void takeSaved(VariablesDocument next);
  PageSlot& slotFor(int index);
  VariableRecord currentRecord(int index) const;
  void showStatus(const QString& text);
  // Runs a page operation for a button or a selector, where an exception
  // cannot pass to Qt's event loop: it ends in the status line instead.
  template <typename Action>
  void guarded(Action action);

  const PageModule& module;
  VariablesDocument saved;
  Settings settings;
  OutputFile output;
  DataTypeTable types;
  PreviewCatalog catalog;
  PreviewEnvironment environment;
  HelpViewer help;
  std::vector<std::unique_ptr<PreviewPropertySet>> sets;
  std::vector<bool> groupEnabled;
  // After the sets and the services the pages use, so destroyed before them.
  std::vector<std::unique_ptr<PageSlot>> pageSlots;
  // Each watches its page, so destroyed before it.
  std::vector<std::unique_ptr<ChangeTracker>> trackers;
  // Each variable's changes as of its tracker's last update.
  std::vector<std::vector<PropertyChange>> pending;
  std::function<QMessageBox::StandardButton()> askDiscard;
  WheelFocusGuard wheelGuard;
  int current = -1;

  QListWidget* variableList = nullptr;
  QComboBox* dataTypeSelector = nullptr;
  QCheckBox* enabledBox = nullptr;
  QTabWidget* tabs = nullptr;
  PageStack* pageStack = nullptr;
  ChangesView* changesView = nullptr;
  QLabel* status = nullptr;
  QDialogButtonBox* buttons = nullptr;
};

}  // namespace zu::preview
