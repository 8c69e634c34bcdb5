#include "page/LoggingPage.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLayout>
#include <QObject>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "boundary/DLLString.h"
#include "host/NotFound.h"
#include "panes/AnalogPane.h"
#include "panes/CustomPane.h"
#include "panes/StringPane.h"
#include "platform/WideChar.h"

namespace zu::variable::dialog::plugins {

namespace {

using tarn::DLLString;
using tarn::DLLVector;
using tarn::DLLWString;

// Indices of paneStack and typedPaneStack.
constexpr int kCustomIndex = 0;
constexpr int kGroupBoxIndex = 1;
constexpr int kAnalogIndex = 0;
constexpr int kStringIndex = 1;

// The data-type kinds that have a pane of their own.
constexpr int kAnalogKind = 1;
constexpr int kStringKind = 11;

// The only kind of event the page follows: the variable may have changed its type.
constexpr int kChangeEventKind = 1;

// What the environment says of a data type. A kind the host leaves unwritten
// counts as 0, which shows the custom pane.
struct TypeClass {
  int kind = 0;
  bool customOnly = false;
};

TypeClass classify(HostEnvironment* environment, TypeHandle type) {
  TypeClass result;
  environment->dataTypeKind(type, &result.kind, &result.customOnly, 0);
  return result;
}

int outerIndexFor(const TypeClass& type) {
  if (type.customOnly) {
    return kCustomIndex;
  }
  return type.kind == kAnalogKind || type.kind == kStringKind ? kGroupBoxIndex : kCustomIndex;
}

// An absent property leaves the default true.
bool readBool(VariablePropertySet* propertySet, const char* name) {
  bool value = true;
  try {
    propertySet->getBool(DLLString(name), &value);
  } catch (const tarn::exception::NotFound&) {
  }
  return value;
}

// The event's property set as it stands now; null where the event has none.
VariablePropertySet* eventSet(DialogEvent* event) {
  VariablePropertySet** address = event->propertySet();
  return address != nullptr ? *address : nullptr;
}

bool holdsLoggingGroup(DialogEvent* event) {
  const DLLString groupName("Logging");
  VariablePropertySet* propertySet = eventSet(event);
  return propertySet != nullptr && propertySet->hasGroup(groupName);
}

// A stacked widget shows the widget it switches to, and Qt lays out a widget
// it shows at once, measuring every text in it for its size hints, even where
// the stack itself is not on screen. Out of sight that work is lost: the
// layout is laid out anyway, with the sizes it will have, when the stack is
// shown or the page rendered. So while the stack is unseen, the shown widget's
// layout is held back for the switch; it is left enabled, as before, but not
// yet laid out, which is how Qt leaves any layout until it is needed.
template <typename Switch>
void switchUnseen(QStackedWidget* stack, QWidget* shown, Switch&& doSwitch) {
  QLayout* layout = shown != nullptr ? shown->layout() : nullptr;
  if (stack->isVisible() || layout == nullptr || !layout->isEnabled()) {
    doSwitch();
    return;
  }
  layout->setEnabled(false);
  try {
    doSwitch();
  } catch (...) {
    layout->setEnabled(true);
    throw;
  }
  layout->setEnabled(true);
}

void addToStack(QStackedWidget* stack, QWidget* widget) {
  switchUnseen(stack, widget, [&] { stack->addWidget(widget); });
}

void showInStack(QStackedWidget* stack, int index) {
  switchUnseen(stack, stack->widget(index), [&] { stack->setCurrentIndex(index); });
}

DLLWString makeTitle() {
  const QString translated = QObject::tr("Logging");
  return DLLWString(reinterpret_cast<const tarn::WideChar*>(translated.utf16()),
                    static_cast<std::size_t>(translated.size()));
}

}  // namespace

// The title and the group list are built once per module, on first use, and
// live until the module is unloaded; every page hands out the same two.
const DLLWString* LoggingPage::title() {
  static const DLLWString title = makeTitle();
  return &title;
}

const DLLVector<DLLWString>* LoggingPage::groupNames() {
  // The key of the property group, never translated.
  struct GroupList {
    GroupList() { names.push_back(DLLWString(ZU_WIDE("Logging"))); }
    DLLVector<DLLWString> names;
  };
  static const GroupList groups;
  return &groups.names;
}

const DLLVector<DLLWString>* LoggingPage::secondaryGroupNames() {
  return static_cast<Page*>(this)->groupNames();
}

bool LoggingPage::isValid() { return true; }

bool LoggingPage::hasHelp() { return true; }

// Everything is made without a parent and finds its owner where it is put;
// the tree reaches the container only with the last step.
void LoggingPage::createWidgets(PageHostWidget* container) {
  // The string pane needs the dialog host while it is built.
  dialogHost = container->dialogHost();
  dialogHost->eventSource()->addListener(static_cast<EventListener*>(this));

  auto* pageLayout = new QVBoxLayout();
  QVBoxLayout* groupLayout = nullptr;
  try {
    pageLayout->setAlignment(Qt::AlignTop);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addLayout(
        makeCheckBoxColumn(QObject::tr("Log Alarms && Events"), &logEventsCheckBox), 0);

    paneStack = new QStackedWidget();
    addToStack(paneStack, new CustomPane(nullptr));

    logDataGroupBox = new QGroupBox(QObject::tr("Log Data"));
    logDataGroupBox->setCheckable(true);
    groupLayout = new QVBoxLayout();
    typedPaneStack = new QStackedWidget();
    addToStack(typedPaneStack, new AnalogPane(nullptr));
    addToStack(typedPaneStack, new StringPane(dialogHost, nullptr));
    groupLayout->addWidget(typedPaneStack, 0, Qt::Alignment());
    logDataGroupBox->setLayout(groupLayout);
    groupLayout = nullptr;  // the group box's now
    addToStack(paneStack, logDataGroupBox);

    pageLayout->addWidget(paneStack, 0, Qt::AlignTop);
    pageLayout->addStretch(1);
  } catch (...) {
    discardUnattachedTree(pageLayout, groupLayout);
    throw;
  }
  container->setLayout(pageLayout);
}

// Nothing owns the tree until it reaches the container, so a failure on the
// way frees what was built: the layouts first (they only refer to their
// widgets), then each widget that was not already freed with its parent. The
// members are cleared, as they would otherwise name destroyed widgets.
void LoggingPage::discardUnattachedTree(QVBoxLayout* pageLayout, QVBoxLayout* groupLayout) {
  const QPointer<QWidget> widgets[] = {paneStack, logDataGroupBox, typedPaneStack,
                                       logEventsCheckBox};
  delete pageLayout;
  delete groupLayout;
  for (const QPointer<QWidget>& widget : widgets) {
    delete widget.data();
  }
  paneStack = nullptr;
  typedPaneStack = nullptr;
  logEventsCheckBox = nullptr;
  logDataGroupBox = nullptr;
}

QVBoxLayout* LoggingPage::makeCheckBoxColumn(const QString& text, QCheckBox** checkBox) {
  auto* column = new QVBoxLayout();
  column->setSpacing(0);
  *checkBox = new QCheckBox(text);
  column->addWidget(*checkBox, 0, Qt::Alignment());
  return column;
}

// The tree hangs in the container only once createWidgets has finished; until
// then, or after it failed, the page has nothing to load into or save from.
bool LoggingPage::hasWidgets() const {
  return paneStack != nullptr && paneStack->parentWidget() != nullptr;
}

bool LoggingPage::help() {
  if (dialogHost == nullptr) {
    return false;
  }
  const bool inManagerTool = dialogHost->environment()->inManagerTool();
  const char* helpFile = inManagerTool ? "bramblet.chm" : "quillon.chm";
  return dialogHost->showHelp("logging_page.html", helpFile) == 0;
}

Pane* LoggingPage::currentPane() const {
  QWidget* shown = nullptr;
  switch (paneStack->currentIndex()) {
    case kCustomIndex:
      shown = paneStack->currentWidget();
      break;
    case kGroupBoxIndex:
      shown = typedPaneStack->currentWidget();
      break;
    default:
      return nullptr;
  }
  return dynamic_cast<Pane*>(shown);
}

int LoggingPage::desiredStackIndex(TypeHandle type) {
  return outerIndexFor(classify(dialogHost->environment(), type));
}

// The panes are switched before any property is read, so an event the host
// delivers from inside one of the reads finds the right pane already on show.
void LoggingPage::load(VariablePropertySet* propertySet) {
  if (!hasWidgets()) {
    return;
  }
  HostEnvironment* environment = dialogHost->environment();
  const TypeClass type = classify(environment, propertySet->dataType());
  const int outerIndex = outerIndexFor(type);
  showInStack(paneStack, outerIndex);
  if (outerIndex == kGroupBoxIndex) {
    showInStack(typedPaneStack, type.kind == kAnalogKind ? kAnalogIndex : kStringIndex);
  }
  currentPane()->load(propertySet);

  // With the custom pane on show, the pane itself edits "Logging:LogData".
  if (paneStack->currentIndex() != kCustomIndex) {
    logDataGroupBox->setChecked(readBool(propertySet, "Logging:LogData"));
  }
  // The check box is on the page for every type, so it shows the stored value
  // for every type: otherwise the next save would overwrite it unseen.
  const bool logEvents = readBool(propertySet, "Logging:LogEvents");
  logEventsCheckBox->setCheckState(logEvents ? Qt::Checked : Qt::Unchecked);
}

void LoggingPage::save(VariablePropertySet* propertySet, bool enabled) {
  if (!hasWidgets()) {
    return;
  }
  PropertyGroup* group = dialogHost->propertyCatalog()->group(ZU_WIDE("Logging"));
  if (!enabled) {
    propertySet->removeGroup(group);
    return;
  }
  propertySet->addGroup(group);
  currentPane()->save(propertySet);
  if (paneStack->currentIndex() != kCustomIndex) {
    propertySet->setBool(DLLString("Logging:LogData"), logDataGroupBox->isChecked());
  }
  propertySet->setBool(DLLString("Logging:LogEvents"),
                       logEventsCheckBox->checkState() == Qt::Checked);
}

// Follows a change of the variable's data type that calls for the other outer
// pane: shows it, and writes the group back at once with the new pane's
// settings. A change between the two typed panes is left to the host's next load.
void LoggingPage::handleEvent(DialogEvent* event) {
  if (!hasWidgets() || event->kind() != kChangeEventKind) {
    return;
  }
  if (!holdsLoggingGroup(event)) {
    return;
  }
  VariablePropertySet* propertySet = eventSet(event);
  if (propertySet == nullptr ||
      desiredStackIndex(propertySet->dataType()) == paneStack->currentIndex()) {
    return;
  }
  // Through the page interface, so that these are exactly the host's operations.
  QtPage* page = this;
  if (VariablePropertySet* reloaded = eventSet(event)) {
    page->load(reloaded);
  }
  if (VariablePropertySet* saved = eventSet(event)) {
    page->save(saved, true);
  }
}

}  // namespace zu::variable::dialog::plugins
