/*
 * Edits the variables of one document through the module's pages and writes the result on OK or
 * Apply. Each variable has a property set, a flag for its Logging group and a page slot, held in
 * three lists under the same index as in saved.variables. The sets are filled at once, the slots
 * on first use. apply() has the existing pages save, turns all sets into records and replaces
 * saved once the write has succeeded. Handlers that reach a page go through guarded(), so a
 * failing page ends as a status text.
 */
#include "preview/PreviewDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "preview/PageStack.h"
#include "preview/PreviewError.h"
#include "preview/VariableRecords.h"
#include "preview/VariablesFile.h"

namespace zu::preview {

// Types, catalog and environment are built from the members saved and settings, not from the
// parameters, which have been moved from by then; hence this->settings.
PreviewDialog::PreviewDialog(const PageModule& module, VariablesDocument document,
                             Settings settings, QWidget* parent)
    : QDialog(parent),
      module(module),
      saved(std::move(document)),
      settings(std::move(settings)),
      types(saved.dataTypes),
      catalog(saved.enumerations),
      environment(types, this->settings.managerTool) {
  for (const VariableRecord& variable : saved.variables) {
    sets.push_back(VariableRecords::toSet(variable, types));
    // The box starts out checked where the variable already has the group.
    groupEnabled.push_back(sets.back()->holds(VariableRecords::kLoggingGroup));
  }
  pageSlots.resize(sets.size());
  buildWidgets(module.title());
  connect(&help, &HelpViewer::shown, this, [this](const QString& topic, const QString& file) {
    showStatus(tr("Help asked for: topic %1 from %2").arg(topic, file));
  });
  // Comes last: showing a variable needs the widgets, their connections and the slot list in
  // place.
  if (!sets.empty()) {
    selectVariable(0);
  }
}

// The pages go first, each dropping its listener, released, then its container.
PreviewDialog::~PreviewDialog() { pageSlots.clear(); }

void PreviewDialog::buildWidgets(const QString& pageTitle) {
  variableList = new QListWidget();
  variableList->setObjectName(QStringLiteral("variables"));
  for (const VariableRecord& variable : saved.variables) {
    variableList->addItem(variable.name);
  }
  variableList->setMaximumWidth(200);

  dataTypeSelector = new QComboBox();
  dataTypeSelector->setObjectName(QStringLiteral("dataType"));
  for (const DataTypeInfo& info : types.all()) {
    dataTypeSelector->addItem(info.name);
  }
  enabledBox = new QCheckBox(tr("Keep the Logging group"));
  enabledBox->setObjectName(QStringLiteral("groupEnabled"));

  auto* variableForm = new QFormLayout();
  variableForm->addRow(tr("Data type:"), dataTypeSelector);
  variableForm->addRow(QString(), enabledBox);

  pageStack = new PageStack();
  pageStack->setObjectName(QStringLiteral("pageStack"));
  tabs = new QTabWidget();
  tabs->setObjectName(QStringLiteral("pages"));
  tabs->addTab(pageStack, pageTitle);

  auto* right = new QVBoxLayout();
  right->addLayout(variableForm);
  right->addWidget(tabs, 1);

  auto* columns = new QHBoxLayout();
  columns->addWidget(variableList);
  columns->addLayout(right, 1);

  status = new QLabel();
  status->setObjectName(QStringLiteral("status"));
  buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Apply |
                                 QDialogButtonBox::Cancel | QDialogButtonBox::Help);

  auto* layout = new QVBoxLayout();
  layout->addLayout(columns, 1);
  layout->addWidget(status);
  layout->addWidget(buttons);
  setLayout(layout);
  resize(640, 420);

  connect(variableList, &QListWidget::currentRowChanged, this,
          [this](int row) { guarded([this, row] { showVariable(row); }); });
  // activated, unlike currentIndexChanged, reports only the user's choices, so showVariable() can
  // set the selector without changing a data type.
  connect(dataTypeSelector, QOverload<int>::of(&QComboBox::activated), this,
          [this](int index) { guarded([this, index] { chooseDataType(index); }); });
  connect(enabledBox, &QCheckBox::toggled, this, [this](bool checked) {
    if (current >= 0) {
      groupEnabled[static_cast<std::size_t>(current)] = checked;
    }
  });
  connect(buttons->button(QDialogButtonBox::Ok), &QPushButton::clicked, this,
          [this] { guarded([this] { pressOk(); }); });
  connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this,
          [this] { guarded([this] { apply(); }); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(buttons, &QDialogButtonBox::helpRequested, this,
          [this] { guarded([this] { showHelp(); }); });
}

// Qt does not support exceptions that leave a slot and pass through its event loop. Here they end
// as a status text, and since accept() is then not reached, the dialog stays open.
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
  // setCurrentRow() emits nothing when the row is already current, so that case calls
  // showVariable() itself; otherwise the signal does.
  if (variableList->currentRow() == index) {
    showVariable(index);
  } else {
    variableList->setCurrentRow(index);
  }
}

PageSlot& PreviewDialog::slotFor(int index) {
  std::unique_ptr<PageSlot>& pageSlot = pageSlots.at(static_cast<std::size_t>(index));
  // Made on the first request and kept, so a page keeps its state while another variable is shown,
  // and a variable never shown gets no page.
  if (!pageSlot) {
    pageSlot = std::make_unique<PageSlot>(module, catalog, environment, help,
                                          *sets[static_cast<std::size_t>(index)]);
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
  setWindowTitle(tr("Properties of %1").arg(variableName(index)));

  // Handles count from 1 and selector rows from 0: handle 3 selects row 2, and handle 0 gives -1,
  // which clears the selection.
  const auto place = static_cast<std::uint32_t>(pageSlot.propertySet().typeHandle());
  const QSignalBlocker quietSelector(dataTypeSelector);
  dataTypeSelector->setCurrentIndex(static_cast<int>(place) - 1);
  // Without the blocker, setChecked() could fire toggled and write to groupEnabled as if the user
  // had clicked.
  const QSignalBlocker quietBox(enabledBox);
  enabledBox->setChecked(groupEnabled[static_cast<std::size_t>(index)]);
  buttons->button(QDialogButtonBox::Help)->setEnabled(pageSlot.hasHelp());
}

void PreviewDialog::chooseDataType(int selectorIndex) {
  if (current < 0 || selectorIndex < 0) {
    return;
  }
  // The reverse of the step in showVariable(): row 2 becomes handle 3.
  slotFor(current).changeDataType(
      variable::TypeHandle{static_cast<std::uint32_t>(selectorIndex + 1)});
}

void PreviewDialog::showHelp() {
  if (current >= 0 && !slotFor(current).help()) {
    showStatus(tr("The page's help was not shown"));
  }
}

void PreviewDialog::pressOk() {
  if (apply()) {
    accept();
  }
}

VariableRecord PreviewDialog::currentRecord(int index) const {
  return VariableRecords::toRecord(variableName(index), *sets[static_cast<std::size_t>(index)],
                                   types);
}

// Returns false when the file cannot be written; saved then keeps its old content and OK leaves
// the dialog open.
bool PreviewDialog::apply() {
  for (std::size_t index = 0; index < pageSlots.size(); ++index) {
    // A slot that was never made has no page and so nothing to save; the variable's set still goes
    // into the document below.
    if (pageSlots[index]) {
      pageSlots[index]->save(groupEnabled[index]);
    }
  }
  // Starts as a copy so that data types and enumerations are carried over; only the variables are
  // replaced.
  VariablesDocument next = saved;
  for (int index = 0; index < variableCount(); ++index) {
    next.variables[static_cast<std::size_t>(index)] = currentRecord(index);
  }
  if (settings.outputPath.isEmpty()) {
    saved = std::move(next);
    showStatus(tr("Saved in memory only: no file to write to"));
    return true;
  }
  try {
    VariablesFile::write(next, settings.outputPath);
  } catch (const PreviewError& failure) {
    showStatus(failure.message());
    return false;
  }
  saved = std::move(next);
  showStatus(tr("Saved to %1").arg(settings.outputPath));
  return true;
}

QString PreviewDialog::statusText() const { return status->text(); }

void PreviewDialog::showStatus(const QString& text) { status->setText(text); }

}  // namespace zu::preview
