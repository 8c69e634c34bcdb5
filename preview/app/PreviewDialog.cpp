#include "preview/app/PreviewDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

#include "preview/app/ButtonTabOrder.h"
#include "preview/app/PendingMark.h"
#include "preview/changes/ChangesView.h"
#include "preview/changes/DataTypeSwitch.h"
#include "preview/file/PreviewError.h"
#include "preview/module/PageStack.h"
#include "preview/services/CaptionBuddies.h"
#include "preview/services/VariableRecords.h"

namespace zu::preview {

namespace {

// A page joins the dialog's Tab chain at its end, behind the buttons: its
// editors go right after its tab instead, in the page's own order.
void tabIntoPage(QWidget* tab, QWidget* page) {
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

}  // namespace

PreviewDialog::PreviewDialog(const PageModule& module, VariablesDocument document,
                             Settings settings, QWidget* parent)
    : QDialog(parent),
      module(module),
      saved(std::move(document)),
      settings(std::move(settings)),
      output(this->settings.outputRead
                 ? OutputFile(this->settings.outputPath, *this->settings.outputRead)
                 : OutputFile(this->settings.outputPath)),
      types(saved.dataTypes),
      catalog(saved.enumerations),
      environment(types, this->settings.managerTool) {
  for (const VariableRecord& variable : saved.variables) {
    sets.push_back(VariableRecords::toSet(variable, types));
    groupEnabled.push_back(sets.back()->holds(VariableRecords::kLoggingGroup));
  }
  pageSlots.resize(sets.size());
  trackers.resize(sets.size());
  pending.resize(sets.size());
  askDiscard = [this] {
    return QMessageBox::question(
        this, tr("Unsaved changes"), tr("Save the changes before closing?"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Cancel);
  };
  buildWidgets(module.title());
  connect(&help, &HelpViewer::shown, this, [this](const QString& topic, const QString& file) {
    showStatus(tr("Help asked for: topic %1 from %2").arg(topic, file));
  });
  if (!sets.empty()) {
    selectVariable(0);
  }
}

// The pages go first, each dropping its listener, released, then its container.
PreviewDialog::~PreviewDialog() {
  trackers.clear();
  pageSlots.clear();
}

void PreviewDialog::buildWidgets(const QString& pageTitle) {
  variableList = new QListWidget();
  variableList->setObjectName(QStringLiteral("variables"));
  variableList->setAccessibleName(tr("Variables"));
  for (const VariableRecord& variable : saved.variables) {
    variableList->addItem(
        new QListWidgetItem(PendingMark::icon(variableList->palette(), false), variable.name));
  }
  variableList->setMaximumWidth(200);
  // One row's height for all, so that marking a variable does not measure
  // every other one again.
  variableList->setUniformItemSizes(true);

  dataTypeSelector = new QComboBox();
  dataTypeSelector->setObjectName(QStringLiteral("dataType"));
  for (const DataTypeInfo& info : types.all()) {
    dataTypeSelector->addItem(info.name);
  }
  enabledBox = new QCheckBox(tr("&Keep the Logging group"));
  enabledBox->setObjectName(QStringLiteral("groupEnabled"));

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

  auto* right = new QVBoxLayout();
  right->addLayout(variableForm);
  right->addLayout(pageAndChanges, 1);

  auto* columns = new QHBoxLayout();
  columns->addWidget(variableList);
  columns->addLayout(right, 1);

  status = new QLabel();
  status->setObjectName(QStringLiteral("status"));
  buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Apply |
                                 QDialogButtonBox::Cancel | QDialogButtonBox::Reset |
                                 QDialogButtonBox::RestoreDefaults | QDialogButtonBox::Help);

  giveMnemonics();

  auto* layout = new QVBoxLayout();
  layout->addLayout(columns, 1);
  layout->addWidget(status);
  layout->addWidget(buttons);
  setLayout(layout);
  fitOnScreen();
  wheelGuard.guard(this);

  connect(variableList, &QListWidget::currentRowChanged, this,
          [this](int row) { guarded([this, row] { showVariable(row); }); });
  connect(dataTypeSelector, QOverload<int>::of(&QComboBox::activated), this,
          [this](int index) { guarded([this, index] { chooseDataType(index); }); });
  connect(enabledBox, &QCheckBox::toggled, this, [this](bool checked) {
    if (current >= 0) {
      groupEnabled[static_cast<std::size_t>(current)] = checked;
      guarded([this, checked] {
        slotFor(current).container()->setEnabled(checked);
        updateChanges(current);
      });
    }
  });
  connect(buttons->button(QDialogButtonBox::Ok), &QPushButton::clicked, this,
          [this] { guarded([this] { pressOk(); }); });
  connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this,
          [this] { guarded([this] { apply(); }); });
  connect(buttons->button(QDialogButtonBox::Reset), &QPushButton::clicked, this,
          [this] { guarded([this] { resetPage(); }); });
  connect(buttons->button(QDialogButtonBox::RestoreDefaults), &QPushButton::clicked, this,
          [this] { guarded([this] { loadDefaults(); }); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(changesView, &ChangesView::editorChosen, this, [this](int index, QWidget* editor) {
    selectVariable(index);
    editor->setFocus(Qt::OtherFocusReason);
  });
  connect(buttons, &QDialogButtonBox::helpRequested, this,
          [this] { guarded([this] { showHelp(); }); });
  auto* helpKey = new QShortcut(QKeySequence::HelpContents, this);
  connect(helpKey, &QShortcut::activated, this, [this] { guarded([this] { showHelp(); }); });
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
  const QSize room = screen()->availableGeometry().size() * 9 / 10;
  resize(wanted.boundedTo(room).expandedTo(minimumSizeHint()));
}

template <typename Action>
void PreviewDialog::guarded(Action action) {
  try {
    action();
  } catch (const std::exception& failure) {
    showStatus(tr("The page failed: %1").arg(QString::fromLocal8Bit(failure.what())));
  } catch (...) {
    showStatus(tr("The page threw an exception of unknown type"));
  }
}

QString PreviewDialog::variableName(int index) const {
  return saved.variables.at(static_cast<std::size_t>(index)).name;
}

void PreviewDialog::selectVariable(int index) {
  if (variableList->currentRow() == index) {
    showVariable(index);
  } else {
    variableList->setCurrentRow(index);
  }
}

PageSlot& PreviewDialog::slotFor(int index) {
  std::unique_ptr<PageSlot>& pageSlot = pageSlots.at(static_cast<std::size_t>(index));
  if (!pageSlot) {
    pageSlot = std::make_unique<PageSlot>(module, catalog, environment, help,
                                          *sets[static_cast<std::size_t>(index)]);
    auto& tracker = trackers[static_cast<std::size_t>(index)];
    tracker = std::make_unique<ChangeTracker>(*pageSlot, types, variableName(index));
    connect(tracker.get(), &ChangeTracker::edited, this,
            [this, index] { guarded([this, index] { updateChanges(index); }); });
    CaptionBuddies::pair(pageSlot->container());
    wheelGuard.guard(pageSlot->container());
    tracker->takeBaseline(groupEnabled[static_cast<std::size_t>(index)]);
    refreshChanges(index);
    showPendingState();
  }
  return *pageSlot;
}

void PreviewDialog::showVariable(int index) {
  if (index < 0 || index >= variableCount()) {
    return;
  }
  current = index;
  PageSlot& pageSlot = slotFor(index);
  pageStack->showPage(pageSlot.container());
  tabIntoPage(tabs, pageSlot.container());
  pageSlot.container()->setEnabled(groupEnabled[static_cast<std::size_t>(index)]);
  setWindowTitle(tr("Properties of %1").arg(variableName(index)));

  const auto place = static_cast<std::uint32_t>(pageSlot.propertySet().typeHandle());
  const QSignalBlocker quietSelector(dataTypeSelector);
  dataTypeSelector->setCurrentIndex(static_cast<int>(place) - 1);
  const QSignalBlocker quietBox(enabledBox);
  enabledBox->setChecked(groupEnabled[static_cast<std::size_t>(index)]);
  buttons->button(QDialogButtonBox::Help)->setEnabled(pageSlot.hasHelp());
  showPendingState();
}

void PreviewDialog::chooseDataType(int selectorIndex) {
  if (current < 0 || selectorIndex < 0) {
    return;
  }
  const auto index = static_cast<std::size_t>(current);
  DataTypeSwitch::to(variable::TypeHandle{static_cast<std::uint32_t>(selectorIndex + 1)},
                     slotFor(current), *trackers[index], saved.variables[index].properties);
  updateChanges(current);
}

void PreviewDialog::showHelp() {
  if (current >= 0 && !slotFor(current).help()) {
    showStatus(tr("The page's help was not shown"));
  }
}

void PreviewDialog::pressOk() {
  updateAllChanges();
  if (pendingChanges().empty() || apply()) {
    accept();
  }
}

void PreviewDialog::reject() {
  guarded([this] { updateAllChanges(); });
  if (userChangesPending()) {
    const QMessageBox::StandardButton answer = askDiscard();
    if (answer == QMessageBox::Save) {
      guarded([this] {
        if (apply()) {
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
  if (current < 0) {
    return;
  }
  const auto index = static_cast<std::size_t>(current);
  sets[index]->replaceWith(*VariableRecords::toSet(saved.variables[index], types));
  groupEnabled[index] = sets[index]->holds(VariableRecords::kLoggingGroup);
  trackers[index]->reload(groupEnabled[index]);
  showVariable(current);
  refreshChanges(current);
  showPendingState();
}

void PreviewDialog::loadDefaults() {
  if (current < 0) {
    return;
  }
  const auto index = static_cast<std::size_t>(current);
  trackers[index]->loadDefaults(groupEnabled[index]);
  refreshChanges(current);
  showPendingState();
}

void PreviewDialog::updateChanges(int index) {
  const auto place = static_cast<std::size_t>(index);
  if (trackers.at(place)) {
    trackers[place]->update(groupEnabled[place]);
  }
  refreshChanges(index);
  showPendingState();
}

void PreviewDialog::updateAllChanges() {
  for (std::size_t index = 0; index < trackers.size(); ++index) {
    if (trackers[index]) {
      trackers[index]->update(groupEnabled[index]);
    }
  }
  refreshAllChanges();
}

void PreviewDialog::refreshChanges(int index) {
  const auto place = static_cast<std::size_t>(index);
  pending[place] = trackers[place] ? trackers[place]->changesFrom(saved.variables[place])
                                   : std::vector<PropertyChange>();
  changesView->showVariableChanges(index, pending[place]);
  if (trackers[place]) {
    trackers[place]->markEditors(pending[place]);
  }
  const bool marked = !pending[place].empty();
  QListWidgetItem* item = variableList->item(index);
  item->setText(PendingMark::text(variableName(index), marked));
  item->setFont(PendingMark::font(item->font(), marked));
  item->setIcon(PendingMark::icon(variableList->palette(), marked));
}

void PreviewDialog::refreshAllChanges() {
  for (int index = 0; index < variableCount(); ++index) {
    if (trackers[static_cast<std::size_t>(index)]) {
      refreshChanges(index);
    }
  }
  showPendingState();
}

void PreviewDialog::showPendingState() {
  const bool any = std::any_of(pending.begin(), pending.end(),
                               [](const std::vector<PropertyChange>& one) { return !one.empty(); });
  const bool resettable = current >= 0 && userChangesPending(current);
  QPushButton* applyButton = buttons->button(QDialogButtonBox::Apply);
  QPushButton* resetButton = buttons->button(QDialogButtonBox::Reset);
  keepFocusOffDisabled(applyButton, any);
  keepFocusOffDisabled(resetButton, resettable);
  applyButton->setEnabled(any);
  resetButton->setEnabled(resettable);
  ButtonTabOrder::place(changesView, buttons, variableList);
}

void PreviewDialog::keepFocusOffDisabled(QWidget* button, bool enabled) {
  if (!enabled && button->hasFocus()) {
    buttons->button(QDialogButtonBox::Ok)->setFocus(Qt::TabFocusReason);
  }
}

std::vector<PropertyChange> PreviewDialog::pendingChanges() const {
  std::vector<PropertyChange> all;
  for (const std::vector<PropertyChange>& changes : pending) {
    all.insert(all.end(), changes.begin(), changes.end());
  }
  return all;
}

bool PreviewDialog::userChangesPending() const {
  for (int index = 0; index < variableCount(); ++index) {
    if (userChangesPending(index)) {
      return true;
    }
  }
  return false;
}

// Reset would change what the user sees only where the user changed something.
bool PreviewDialog::userChangesPending(int index) const {
  const std::vector<PropertyChange>& changes = pending[static_cast<std::size_t>(index)];
  return std::any_of(changes.begin(), changes.end(),
                     [](const PropertyChange& change) { return !change.byPage; });
}

VariableRecord PreviewDialog::currentRecord(int index) const {
  return VariableRecords::toRecord(variableName(index), *sets[static_cast<std::size_t>(index)],
                                   types);
}

bool PreviewDialog::apply() {
  for (std::size_t index = 0; index < pageSlots.size(); ++index) {
    if (pageSlots[index]) {
      pageSlots[index]->save(groupEnabled[index]);
    }
  }
  VariablesDocument next = saved;
  for (int index = 0; index < variableCount(); ++index) {
    next.variables[static_cast<std::size_t>(index)] = currentRecord(index);
  }
  if (settings.outputPath.isEmpty()) {
    takeSaved(std::move(next));
    showStatus(tr("Saved in memory only: no file to write to"));
    return true;
  }
  try {
    if (!output.write(next)) {
      showStatus(output.changedMessage() + tr(". Apply or OK again writes over it."));
      return false;
    }
  } catch (const PreviewError& failure) {
    showStatus(failure.message());
    return false;
  }
  takeSaved(std::move(next));
  showStatus(tr("Saved to %1").arg(settings.outputPath));
  return true;
}

// What was written is the stored variable now: nothing of it is pending.
void PreviewDialog::takeSaved(VariablesDocument next) {
  saved = std::move(next);
  for (std::size_t index = 0; index < trackers.size(); ++index) {
    if (trackers[index]) {
      trackers[index]->takeBaseline(groupEnabled[index]);
    }
  }
  refreshAllChanges();
}

QString PreviewDialog::statusText() const { return status->text(); }

void PreviewDialog::showStatus(const QString& text) { status->setText(text); }

}  // namespace zu::preview
