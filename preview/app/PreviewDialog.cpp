#include "preview/app/PreviewDialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "preview/app/DefaultMarks.h"
#include "preview/app/PageStack.h"
#include "preview/app/StatusLine.h"
#include "preview/app/VariableColumn.h"
#include "preview/changes/ChangeRevert.h"
#include "preview/changes/ChangesView.h"
#include "preview/changes/DataTypeSwitch.h"
#include "preview/disk/PreviewError.h"
#include "preview/services/CaptionBuddies.h"
#include "preview/services/VariableRecords.h"

namespace zu::preview {

namespace {

// A page joins the dialog's Tab chain at its end, behind the buttons: its
// editors go right after its tab instead, in the page's own order.
void tabIntoPage(QWidget* tab, QWidget* page) {
  // The editors are collected before any is moved, since setTabOrder relinks the very chain this
  // loop walks. The chain is a ring, so the walk ends when it comes back to the tab. A widget with
  // a focus proxy is passed over because focus given to it goes to its proxy.
  std::vector<QWidget*> editors;
  for (QWidget* widget = tab->nextInFocusChain(); widget != tab;
       widget = widget->nextInFocusChain()) {
    if (page->isAncestorOf(widget) && (widget->focusPolicy() & Qt::TabFocus) != 0 &&
        widget->focusProxy() == nullptr) {
      editors.push_back(widget);
    }
  }
  QWidget* previous = tab;
  for (QWidget* editor : editors) {
    QWidget::setTabOrder(previous, editor);
    previous = editor;
  }
}

// Puts a button box's buttons into the Tab chain in the order they stand on
// screen (the box's layout order, which a right-to-left layout mirrors),
// between the widget before them and the one after. Qt's button box keeps an
// order of its own that does not follow its layout, and Qt 6.4's box is the
// focus proxy of its first button, so that Tab reaching the box goes back to
// that button: with the box as the proxy, Tab from a button that comes before
// the box in the chain lands on the box and so on that first button.
void placeButtonsInTabOrder(QWidget* before, QDialogButtonBox* buttons, QWidget* after) {
  buttons->setFocusProxy(nullptr);
  QWidget* previous = before;
  QLayout* layout = buttons->layout();
  for (int index = 0; layout != nullptr && index < layout->count(); ++index) {
    if (auto* button = qobject_cast<QAbstractButton*>(layout->itemAt(index)->widget())) {
      QWidget::setTabOrder(previous, button);
      previous = button;
    }
  }
  QWidget::setTabOrder(previous, after);
}

// The column of variables and the variable's settings, the column as wide as
// its texts ask and the rest for the page; the user moves the line between
// them, never so far that either is cut.
QSplitter* besideEachOther(QWidget* column, QWidget* rest) {
  auto* splitter = new QSplitter(Qt::Horizontal);
  splitter->setObjectName(QStringLiteral("columns"));
  splitter->addWidget(column);
  splitter->addWidget(rest);
  splitter->setChildrenCollapsible(false);
  splitter->setStretchFactor(0, 0);
  splitter->setStretchFactor(1, 1);
  // Right to left, a splitter places its first widget one pixel past its own
  // right edge; a pixel of margin there keeps it inside.
  if (splitter->isRightToLeft()) {
    splitter->setContentsMargins(0, 0, 1, 0);
  }
  return splitter;
}

}  // namespace

PreviewDialog::PreviewDialog(std::unique_ptr<VariablesSession> variables, QWidget* parent)
    : QDialog(parent), session(std::move(variables)) {
  askDiscard = [this] {
    return QMessageBox::question(
        this, tr("Unsaved changes"), tr("Save the changes before closing?"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Cancel);
  };
  buildWidgets(session->services().module.title());
  connect(&session->services().help, &HelpViewer::shown, this,
          [this](const QString& topic, const QString& file) {
            showStatus(tr("Help asked for: topic %1 from %2").arg(topic, file));
          });
  if (session->count() > 0) {
    selectVariable(0);
  }
}

// The page goes first, dropping its listener, released, then its container.
PreviewDialog::~PreviewDialog() { shown.reset(); }

void PreviewDialog::buildWidgets(const QString& pageTitle) {
  variableColumn = new VariableColumn(*session);

  dataTypeSelector = new QComboBox();
  dataTypeSelector->setObjectName(QStringLiteral("dataType"));
  for (const DataTypeInfo& info : session->services().types.all()) {
    dataTypeSelector->addItem(info.name);
  }
  enabledBox = new QCheckBox(tr("&Keep the Logging group"));
  enabledBox->setObjectName(QStringLiteral("groupEnabled"));
  defaultMarks = std::make_unique<DefaultMarks>(session->services());

  auto* variableForm = new QFormLayout();
  variableForm->addRow(tr("&Data type:"), dataTypeSelector);
  variableForm->addRow(QString(), enabledBox);

  pageStack = new PageStack();
  pageStack->setObjectName(QStringLiteral("pageStack"));
  tabs = new QTabWidget();
  tabs->setObjectName(QStringLiteral("pages"));
  tabs->addTab(pageStack, pageTitle);

  changesView = new ChangesView();
  changesView->setAccessibleName(tr("Changes"));
  auto* changesBox = new QGroupBox(tr("Changes"));
  auto* changesLayout = new QVBoxLayout(changesBox);
  changesLayout->addWidget(changesView);

  auto* pageAndChanges = new QHBoxLayout();
  pageAndChanges->addWidget(tabs, 2);
  pageAndChanges->addWidget(changesBox, 3);

  auto* right = new QWidget();
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  rightLayout->addLayout(variableForm);
  rightLayout->addLayout(pageAndChanges, 1);

  QSplitter* columns = besideEachOther(variableColumn, right);

  status = new StatusLine();
  status->setObjectName(QStringLiteral("status"));
  buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Apply |
                                 QDialogButtonBox::Cancel | QDialogButtonBox::Reset |
                                 QDialogButtonBox::RestoreDefaults | QDialogButtonBox::Help);

  giveMnemonics();

  auto* layout = new QVBoxLayout();
  layout->addWidget(columns, 1);
  layout->addWidget(status);
  layout->addWidget(buttons);
  setLayout(layout);
  fitOnScreen();
  wheelGuard.guard(this);

  connect(dataTypeSelector, QOverload<int>::of(&QComboBox::activated), this,
          [this](int index) { guarded([this, index] { chooseDataType(index); }); });
  connect(enabledBox, &QCheckBox::toggled, this, [this](bool checked) {
    if (shown) {
      shown->setEnabled(checked);
      guarded([this, checked] {
        shown->slot().container()->setEnabled(checked);
        updateChanges();
      });
    }
  });
  connect(variableColumn, &VariableColumn::variableChosen, this,
          [this](int index) { guarded([this, index] { showVariable(index); }); });
  connect(variableColumn, &VariableColumn::marksDefaultsToggled, this,
          [this] { guarded([this] { markDefaults(); }); });
  connect(buttons->button(QDialogButtonBox::Ok), &QPushButton::clicked, this,
          [this] { guarded([this] { pressOk(); }); });
  connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this,
          [this] { guarded([this] { apply(); }); });
  connect(buttons->button(QDialogButtonBox::Reset), &QPushButton::clicked, this,
          [this] { guarded([this] { resetPage(); }); });
  connect(buttons->button(QDialogButtonBox::RestoreDefaults), &QPushButton::clicked, this,
          [this] { guarded([this] { loadDefaults(); }); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // By value: showing the variable may replace the row that holds the change.
  connect(changesView, &ChangesView::changeChosen, this,
          [this](int index, PropertyChange change) { showChange(index, change); });
  connect(changesView, &ChangesView::revertAsked, this, [this](int index, PropertyChange change) {
    guarded([&] { revertChange(index, change); });
  });
  connect(buttons, &QDialogButtonBox::helpRequested, this,
          [this] { guarded([this] { showHelp(); }); });
  auto* helpKey = new QShortcut(QKeySequence::HelpContents, this);
  connect(helpKey, &QShortcut::activated, this, [this] { guarded([this] { showHelp(); }); });
}

// A row of a variable whose page was made again names an editor gone with
// the page it was made from: the page on show knows its own.
void PreviewDialog::showChange(int index, const PropertyChange& change) {
  selectVariable(index);
  if (!shown || index != current) {
    return;
  }
  QWidget* editor =
      change.editor ? change.editor.data() : shown->tracker().editorOf(change.subject);
  if (editor != nullptr) {
    editor->setFocus(Qt::OtherFocusReason);
  }
}

// OK and Cancel have Enter and Escape; the other buttons a letter of their
// own, none of them one of the data type's or the group box's.
void PreviewDialog::giveMnemonics() {
  buttons->button(QDialogButtonBox::Apply)->setText(tr("&Apply"));
  buttons->button(QDialogButtonBox::Reset)->setText(tr("&Reset"));
  buttons->button(QDialogButtonBox::RestoreDefaults)->setText(tr("Restore De&faults"));
  buttons->button(QDialogButtonBox::Help)->setText(tr("&Help"));
}

// The size it asks for, within the room the screen leaves it.
void PreviewDialog::fitOnScreen() {
  const QSize wanted(1080, 440);
  // Nine tenths of the free screen limit the wanted size: with 1000 by 800 free, the room is 900
  // by 720 and the dialog gets 900 by 440. The minimum size is applied last and wins, even where
  // it exceeds that room.
  const QSize room = screen()->availableGeometry().size() * 9 / 10;
  resize(wanted.boundedTo(room).expandedTo(minimumSizeHint()));
}

template <typename Action>
void PreviewDialog::guarded(Action action) {
  // Qt does not support exceptions that leave a slot, so they end here. The action stops where it
  // threw: what it did before that stays done, and the dialog stays open.
  try {
    action();
  } catch (const std::exception& failure) {
    showStatus(tr("The page failed: %1").arg(QString::fromLocal8Bit(failure.what())));
  } catch (...) {
    showStatus(tr("The page threw an exception of unknown type"));
  }
}

QString PreviewDialog::variableName(int index) const { return session->name(index); }

void PreviewDialog::selectVariable(int index) {
  guarded([this, index] { showVariable(index); });
  variableColumn->showVariable(current);
}

void PreviewDialog::trackPage(int index) {
  if (shown) {
    shown->update();
    refreshChanges();
    shown.reset();
  }
  makePage(index);
}

void PreviewDialog::makePage(int index) {
  shown.reset();
  current = index;
  const VariablesSession::Pending* kept = session->pending(index);
  const VariableRecord stored = session->storedVariable(index);
  VariableRecord record = kept != nullptr ? session->writtenVariable(index) : stored;
  const QString group = QLatin1String(VariableRecords::kLoggingGroup);
  const bool keepsGroup = record.groups.contains(group);
  // Left without the group, it wrote none of the page's values: the page is
  // made with the group and the stored values, as it was before, and saves
  // without the group until it is kept again.
  if (kept != nullptr && !keepsGroup && stored.groups.contains(group)) {
    record.groups = stored.groups;
    record.properties = stored.properties;
  }
  const VariableRecord* atLoad = kept != nullptr ? kept->atLoad.get() : nullptr;
  shown = std::make_unique<TrackedPage>(session->services(), record, keepsGroup, atLoad);
  shown->tracker().shareLearnt(learntEditors);
  if (kept != nullptr) {
    shown->tracker().recall(kept->changes);
  }
  connect(&shown->tracker(), &ChangeTracker::edited, this,
          [this] { guarded([this] { updateChanges(); }); });
  CaptionBuddies::pair(shown->slot().container());
  wheelGuard.guard(shown->slot().container());
  refreshChanges();
}

void PreviewDialog::showVariable(int index) {
  if (index < 0 || index >= variableCount()) {
    return;
  }
  // Showing the current variable again keeps its live page and only renews the widgets around it,
  // which resetPage relies on. An empty shown, as after a page that failed to load, makes the page
  // anew.
  if (index != current || !shown) {
    trackPage(index);
  }
  PageSlot& pageSlot = shown->slot();
  pageStack->showPage(pageSlot.container());
  tabIntoPage(tabs, pageSlot.container());
  pageSlot.container()->setEnabled(shown->enabled());
  setWindowTitle(tr("Properties of %1").arg(variableName(index)));

  const auto place = static_cast<std::uint32_t>(pageSlot.propertySet().typeHandle());
  const QSignalBlocker quietSelector(dataTypeSelector);
  // Type handles count from 1 and the selector's rows from 0, so handle 3 selects row 2. Handle 0
  // gives -1, which leaves the selector without a choice.
  dataTypeSelector->setCurrentIndex(static_cast<int>(place) - 1);
  // Unblocked, setChecked would emit toggled, and its handler would read the page for changes
  // while it is still being put on show.
  const QSignalBlocker quietBox(enabledBox);
  enabledBox->setChecked(shown->enabled());
  buttons->button(QDialogButtonBox::Help)->setEnabled(pageSlot.hasHelp());
  showPendingState();
}

void PreviewDialog::chooseDataType(int selectorIndex) {
  if (!shown || selectorIndex < 0) {
    return;
  }
  DataTypeSwitch::to(variable::TypeHandle{static_cast<std::uint32_t>(selectorIndex + 1)},
                     shown->slot(), shown->tracker(), session->storedVariable(current).properties);
  updateChanges();
}

void PreviewDialog::showHelp() {
  if (shown && !shown->slot().help()) {
    showStatus(tr("The page's help was not shown"));
  }
}

void PreviewDialog::pressOk() {
  updateChanges();
  if (!session->anyPending() || writePending()) {
    accept();
  }
}

void PreviewDialog::reject() {
  guarded([this] { updateChanges(); });
  if (session->anyByUser()) {
    const QMessageBox::StandardButton answer = askDiscard();
    if (answer == QMessageBox::Save) {
      guarded([this] {
        if (writePending()) {
          accept();
        }
      });
      return;
    }
    if (answer != QMessageBox::Discard) {
      return;
    }
  }
  QDialog::reject();
}

// The stored variable back in the page's set, with its data type and groups,
// and the page loaded from it.
void PreviewDialog::resetPage() {
  if (!shown) {
    return;
  }
  const VariableRecord stored = session->storedVariable(current);
  shown->propertySet().replaceWith(*VariableRecords::toSet(stored, session->services().types));
  shown->setEnabled(shown->propertySet().holds(VariableRecords::kLoggingGroup));
  shown->tracker().reload(shown->enabled());
  showVariable(current);
  refreshChanges();
  showPendingState();
}

void PreviewDialog::revertChange(int index, const PropertyChange& change) {
  const VariableRecord stored = session->storedVariable(index);
  const bool onShow = index == current && shown;
  const VariableRecord written =
      onShow ? shown->tracker().toBeWritten() : session->writtenVariable(index);
  // Without the group a save writes none of the page's values: they come
  // back only with the group.
  const QString group = QLatin1String(VariableRecords::kLoggingGroup);
  if (change.ofProperty && stored.groups.contains(group) && !written.groups.contains(group)) {
    showStatus(tr("%1 goes with the %2 group: take back its removal first")
                   .arg(change.caption.isEmpty() ? change.subject : change.caption, group));
  } else if (!onShow) {
    revertPending(index, change, stored, written);
  } else if (!change.ofProperty && change.subject == QLatin1String("group")) {
    enabledBox->setChecked(stored.groups.contains(group));
  } else {
    ChangeRevert::inPage(shown->slot(), shown->tracker(), session->services().types, stored, change,
                         shown->enabled());
    showVariable(current);
    refreshChanges();
    showPendingState();
  }
}

void PreviewDialog::revertPending(int index, const PropertyChange& change,
                                  const VariableRecord& stored, const VariableRecord& written) {
  const VariablesSession::Pending* entry = session->pending(index);
  if (entry == nullptr) {
    return;
  }
  const VariableRecord reverted = ChangeRevert::inRecord(written, stored, change);
  const std::vector<PropertyChange> rest = ChangeRevert::left(entry->changes, stored, reverted);
  session->put(index, reverted, entry->atLoad, rest);
  variableColumn->showVariable(current);
  changesView->showVariableChanges(
      index, session->isPending(index) ? rest : std::vector<PropertyChange>());
  showPendingState();
}

void PreviewDialog::loadDefaults() {
  if (!shown) {
    return;
  }
  // The defaults go into the page only. They are compared with the stored record like any edit and
  // reach saved with OK or Apply.
  shown->tracker().loadDefaults(shown->enabled());
  refreshChanges();
  showPendingState();
}

void PreviewDialog::updateChanges() {
  if (shown) {
    shown->update();
    refreshChanges();
  }
  showPendingState();
}

void PreviewDialog::refreshChanges() {
  if (!shown) {
    return;
  }
  ChangeTracker& tracker = shown->tracker();
  std::vector<PropertyChange> changes = tracker.changesFrom(session->storedVariable(current));
  changesView->showVariableChanges(current, changes);
  tracker.markEditors(changes);
  session->put(current, tracker.toBeWritten(),
               std::make_shared<const VariableRecord>(tracker.baseline()), std::move(changes));
  variableColumn->showVariable(current);
}

void PreviewDialog::showPendingState() {
  const bool any = session->anyPending();
  // Reset would change what the user sees only where the user changed something.
  const bool resettable = session->byUser(current);
  QPushButton* applyButton = buttons->button(QDialogButtonBox::Apply);
  QPushButton* resetButton = buttons->button(QDialogButtonBox::Reset);
  keepFocusOffDisabled(applyButton, any);
  keepFocusOffDisabled(resetButton, resettable);
  applyButton->setEnabled(any);
  resetButton->setEnabled(resettable);
  // From the last button Tab goes on as the column on the left stands: the
  // filter, its toggles, the list, then the variable's settings beside it.
  placeButtonsInTabOrder(changesView, buttons, variableColumn->firstInTabOrder());
  variableColumn->placeInTabOrder(dataTypeSelector);
  markDefaults();
}

void PreviewDialog::markDefaults() {
  defaultMarks->show(shown ? &shown->slot() : nullptr, variableColumn->marksDefaults());
}

void PreviewDialog::keepFocusOffDisabled(QWidget* button, bool enabled) {
  if (!enabled && button->hasFocus()) {
    buttons->button(QDialogButtonBox::Ok)->setFocus(Qt::TabFocusReason);
  }
}

std::vector<PropertyChange> PreviewDialog::pendingChanges() const { return session->changes(); }

void PreviewDialog::saveShownPage() {
  if (!shown) {
    return;
  }
  shown->save();
  const VariablesSession::Pending* entry = session->pending(current);
  session->put(current,
               VariableRecords::toRecord(session->name(current), shown->propertySet(),
                                         session->services().types),
               entry != nullptr ? entry->atLoad : nullptr,
               entry != nullptr ? entry->changes : std::vector<PropertyChange>());
}

bool PreviewDialog::apply() {
  updateChanges();
  return writePending();
}

// Only the variables with changes pending are touched: their texts, marks
// and rows; writing the file is the one step that goes over all of them.
bool PreviewDialog::writePending() {
  saveShownPage();
  VariablesSession::Saved saved = VariablesSession::Saved::Refused;
  try {
    saved = session->save();
  } catch (const PreviewError& failure) {
    showStatus(failure.message());
    return false;
  }
  switch (saved) {
    case VariablesSession::Saved::Refused:
      showCarriedChanges();
      showStatus(session->refusal());
      return false;
    case VariablesSession::Saved::InMemory:
      showStatus(tr("Saved in memory only: no file to write to"));
      break;
    case VariablesSession::Saved::ToFile:
      showStatus(tr("Saved to %1").arg(session->outputPath()));
      break;
  }
  takeSaved();
  return true;
}

// What was written is the stored variable now: nothing of it is pending.
void PreviewDialog::takeSaved() {
  changesView->removeAllChanges();
  if (shown) {
    shown->tracker().takeBaseline(shown->enabled());
  }
  refreshChanges();
  showPendingState();
}

void PreviewDialog::showCarriedChanges() {
  changesView->removeAllChanges();
  for (const auto& [index, entry] : session->allPending()) {
    changesView->showVariableChanges(index, entry.changes);
  }
  if (current >= 0) {
    makePage(current);
    showVariable(current);
  }
}

QString PreviewDialog::statusText() const { return status->text(); }

void PreviewDialog::showStatus(const QString& text) { status->setText(text); }

}  // namespace zu::preview
