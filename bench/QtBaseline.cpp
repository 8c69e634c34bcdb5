/*
 * Builds a logging page straight from Qt widgets and moves one variable's values between those
 * widgets and its property set. buildPage nests the three panes in two stacks and returns raw
 * pointers to the widgets that the load and save functions work on. loadPage picks the pane from
 * the variable's data type, and savePage writes back whichever pane the stacks then show. The
 * stacks' current indices are thus the state shared between the two, so a variable must be loaded
 * before it is saved.
 */
#include "bench/QtBaseline.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QStringList>
#include <QVBoxLayout>
#include <limits>

#include "boundary/DLLString.h"
#include "host/NotFound.h"
#include "host/VariablePropertyEnum.h"

namespace zu::bench::baseline {

namespace {

using tarn::DLLString;

const char* const kAnalogContext = "zu::variable::dialog::plugins::AnalogPane";

// Stacks a label over a new editor and hands the editor back through the pointer. Both widgets
// have no parent until the finished layout is installed on a pane, which then owns them.
template <typename Editor>
QVBoxLayout* captionOver(const QString& caption, Editor** editor) {
  auto* column = new QVBoxLayout();
  column->setSpacing(0);
  column->addWidget(new QLabel(caption, nullptr, Qt::WindowFlags()), 0, Qt::Alignment());
  *editor = new Editor(nullptr);
  column->addWidget(*editor, 0, Qt::Alignment());
  return column;
}

// The value argument doubles as the default: a property the set reports as not found leaves it as
// passed in. Other exceptions reach the caller.
template <typename T>
T read(variable::VariablePropertySet* set, const char* name, T value,
       void (variable::VariablePropertySet::*get)(const DLLString&, T*)) {
  try {
    (set->*get)(DLLString(name), &value);
  } catch (const tarn::exception::NotFound&) {
  }
  return value;
}

// A stack out of sight switches with the shown widget's layout held back, so
// that nothing is laid out (and no text measured) before it is seen.
template <typename Switch>
void unseen(QStackedWidget* stack, QWidget* shown, Switch&& doSwitch) {
  // A stack inside a hidden parent also counts as not visible, so pages still being built take
  // this path.
  QLayout* layout = stack->isVisible() ? nullptr : shown->layout();
  if (layout != nullptr) {
    layout->setEnabled(false);
  }
  doSwitch();
  if (layout != nullptr) {
    layout->setEnabled(true);
  }
}

// The widget needs its layout installed before this call, or there is nothing to hold back.
void add(QStackedWidget* stack, QWidget* widget) {
  unseen(stack, widget, [&] { stack->addWidget(widget); });
}

// The index must name an existing page, since the widget found there is dereferenced while the
// stack is hidden.
void show(QStackedWidget* stack, int index) {
  unseen(stack, stack->widget(index), [&] { stack->setCurrentIndex(index); });
}

}  // namespace

AnalogWidgets buildAnalogPane() {
  AnalogWidgets widgets{new QWidget(nullptr, Qt::WindowFlags()), nullptr, nullptr};
  auto* outer = new QHBoxLayout();
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setAlignment(Qt::AlignTop);
  auto* column = new QVBoxLayout();
  column->setContentsMargins(0, 0, 0, 0);
  column->setAlignment(Qt::AlignTop);
  column->addLayout(captionOver(QCoreApplication::translate(kAnalogContext, "Value Resolution"),
                                &widgets.resolution),
                    0);
  // Without the open range the spin box would clamp to its default of 0 to 99.99 and change stored
  // values on load.
  widgets.resolution->setRange(-std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::infinity());
  widgets.resolution->setSingleStep(0.01);
  // Values are rounded to five decimals when set, so a finer stored resolution comes back rounded
  // on save.
  widgets.resolution->setDecimals(5);
  column->addLayout(
      captionOver(QCoreApplication::translate(kAnalogContext, "Value Deadband"), &widgets.deadband),
      0);
  // The box holds percent while the property holds a fraction: a stored 0.05 shows as 5 %.
  widgets.deadband->setRange(0.0, 100.0);
  widgets.deadband->setSuffix(QStringLiteral(" %"));
  outer->addLayout(column, 0);
  outer->addStretch(1);
  widgets.pane->setLayout(outer);
  return widgets;
}

StringWidgets buildStringPane(variable::dialog::DialogHost* host) {
  StringWidgets widgets{new QWidget(nullptr, Qt::WindowFlags()), nullptr};
  auto* outer = new QHBoxLayout();
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setAlignment(Qt::AlignTop);
  outer->addLayout(captionOver(QObject::tr("Logging Format"), &widgets.format), 0);
  outer->addStretch(1);
  widgets.pane->setLayout(outer);
  // The unchecked cast relies on the host's catalog holding the format as an enum property.
  auto* formats = static_cast<variable::VariablePropertyEnum*>(
      host->propertyCatalog()->group(ZU_WIDE("Logging"))->property(ZU_WIDE("Logging:LogFormat")));
  const auto* values = formats->values();
  QStringList texts;
  for (const tarn::DLLWString* value = values->begin; value != values->end; ++value) {
    // A length of -1 reads up to the terminating null. The characters are taken as they are, so a
    // leading byte order mark stays in the item text.
    texts.append(QString(reinterpret_cast<const QChar*>(value->c_str()), -1));
  }
  widgets.format->addItems(texts);
  return widgets;
}

CustomWidgets buildCustomPane() {
  CustomWidgets widgets{new QWidget(nullptr, Qt::WindowFlags()),
                        new QCheckBox(QObject::tr("Log data"))};
  auto* layout = new QVBoxLayout();
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(widgets.logData, 0, Qt::AlignTop);
  widgets.pane->setLayout(layout);
  return widgets;
}

// The order in which panes are added fixes the indices that loading and saving use: outer 0 is the
// custom pane and 1 the group box, inner 0 is analog and 1 string.
PageWidgets buildPage(QWidget* container, variable::dialog::DialogHost* host) {
  PageWidgets widgets{};
  auto* page = new QVBoxLayout();
  page->setAlignment(Qt::AlignTop);
  page->setContentsMargins(0, 0, 0, 0);
  auto* checkBoxColumn = new QVBoxLayout();
  checkBoxColumn->setSpacing(0);
  // The doubled ampersand shows as one; a single one would mark a keyboard shortcut.
  widgets.logEvents = new QCheckBox(QObject::tr("Log Alarms && Events"));
  checkBoxColumn->addWidget(widgets.logEvents, 0);
  page->addLayout(checkBoxColumn, 0);

  widgets.paneStack = new QStackedWidget();
  widgets.custom = buildCustomPane();
  add(widgets.paneStack, widgets.custom.pane);
  widgets.logData = new QGroupBox(QObject::tr("Log Data"));
  widgets.logData->setCheckable(true);
  auto* group = new QVBoxLayout();
  widgets.typedPaneStack = new QStackedWidget();
  widgets.analog = buildAnalogPane();
  add(widgets.typedPaneStack, widgets.analog.pane);
  widgets.string = buildStringPane(host);
  add(widgets.typedPaneStack, widgets.string.pane);
  group->addWidget(widgets.typedPaneStack, 0);
  widgets.logData->setLayout(group);
  add(widgets.paneStack, widgets.logData);

  page->addWidget(widgets.paneStack, 0, Qt::AlignTop);
  page->addStretch(1);
  // Installing the layout makes the container the parent of the whole tree. The container must not
  // have a layout yet, as Qt refuses a second one.
  container->setLayout(page);
  return widgets;
}

void loadAnalog(const AnalogWidgets& widgets, variable::VariablePropertySet* set) {
  const double resolution =
      read(set, "Logging:ValueRes", 0.01, &variable::VariablePropertySet::getDouble);
  const double deadband =
      read(set, "Logging:Deadband", 0.01, &variable::VariablePropertySet::getDouble);
  widgets.resolution->setValue(resolution);
  // A missing deadband falls back to 0.01 and shows as 1 %; a fraction above 1 is clamped to 100
  // %.
  widgets.deadband->setValue(deadband * 100.0);
}

void saveAnalog(const AnalogWidgets& widgets, variable::VariablePropertySet* set) {
  set->setDouble(DLLString("Logging:ValueRes"), widgets.resolution->value());
  set->setDouble(DLLString("Logging:Deadband"), widgets.deadband->value() * 0.01);
}

void loadString(const StringWidgets& widgets, variable::VariablePropertySet* set) {
  try {
    DLLString value;
    set->getString(DLLString("Logging:LogFormat"), &value);
    const int index = widgets.format->findText(QString::fromLatin1(value.c_str()),
                                               Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A format that is not in the list, like a missing one, leaves the current selection as it
    // was.
    if (index >= 0) {
      widgets.format->setCurrentIndex(index);
    }
  } catch (const tarn::exception::NotFound&) {
  }
}

void saveString(const StringWidgets& widgets, variable::VariablePropertySet* set) {
  // The byte array is a named local so that the pointer from constData stays valid while the
  // string is made.
  const QByteArray text = widgets.format->currentText().toLatin1();
  set->setString(DLLString("Logging:LogFormat"), DLLString(text.constData()));
}

void loadCustom(const CustomWidgets& widgets, variable::VariablePropertySet* set) {
  const bool logData = read(set, "Logging:LogData", true, &variable::VariablePropertySet::getBool);
  widgets.logData->setCheckState(logData ? Qt::Checked : Qt::Unchecked);
}

void saveCustom(const CustomWidgets& widgets, variable::VariablePropertySet* set) {
  set->setBool(DLLString("Logging:LogData"), widgets.logData->checkState() == Qt::Checked);
}

void loadPage(const PageWidgets& widgets, variable::dialog::DialogHost* host,
              variable::VariablePropertySet* set) {
  int kind = 0;
  bool customOnly = false;
  host->environment()->dataTypeKind(set->dataType(), &kind, &customOnly, 0);
  // Kind 1 takes the analog pane and kind 11 the string pane. Any other kind, such as 20, takes
  // the custom pane, as does a type flagged custom only.
  if (customOnly || (kind != 1 && kind != 11)) {
    show(widgets.paneStack, 0);
    loadCustom(widgets.custom, set);
  } else {
    show(widgets.paneStack, 1);
    show(widgets.typedPaneStack, kind == 1 ? 0 : 1);
    if (kind == 1) {
      loadAnalog(widgets.analog, set);
    } else {
      loadString(widgets.string, set);
    }
    // Unchecking the group box also disables the typed pane inside it.
    widgets.logData->setChecked(
        read(set, "Logging:LogData", true, &variable::VariablePropertySet::getBool));
  }
  // The page shows the stored "Log Alarms & Events" whichever pane is on show.
  const bool logEvents =
      read(set, "Logging:LogEvents", true, &variable::VariablePropertySet::getBool);
  widgets.logEvents->setCheckState(logEvents ? Qt::Checked : Qt::Unchecked);
}

void savePage(const PageWidgets& widgets, variable::dialog::DialogHost* host,
              variable::VariablePropertySet* set, bool enabled) {
  variable::PropertyGroup* group = host->propertyCatalog()->group(ZU_WIDE("Logging"));
  if (!enabled) {
    // When logging is off the group is removed and no property is written.
    set->removeGroup(group);
    return;
  }
  set->addGroup(group);
  // The choice follows the pane on show and does not ask for the set's data type again.
  const bool typed = widgets.paneStack->currentIndex() != 0;
  if (!typed) {
    saveCustom(widgets.custom, set);
  } else if (widgets.typedPaneStack->currentIndex() == 0) {
    saveAnalog(widgets.analog, set);
  } else {
    saveString(widgets.string, set);
  }
  // The custom pane has already written this property from its own check box, so the group box
  // speaks for the typed panes alone.
  if (typed) {
    set->setBool(DLLString("Logging:LogData"), widgets.logData->isChecked());
  }
  set->setBool(DLLString("Logging:LogEvents"), widgets.logEvents->checkState() == Qt::Checked);
}

void followTypeChange(const PageWidgets& widgets, variable::dialog::DialogHost* host,
                      variable::VariablePropertySet* set) {
  if (!set->hasGroup(DLLString("Logging"))) {
    return;
  }
  int kind = 0;
  bool customOnly = false;
  host->environment()->dataTypeKind(set->dataType(), &kind, &customOnly, 0);
  // This must stay the same test as in loadPage, with 1 for the typed panes. A change from kind 1
  // to 11 keeps the outer pane and ends here, while 1 to 20 goes on to reload.
  const int wanted = !customOnly && (kind == 1 || kind == 11) ? 1 : 0;
  if (wanted == widgets.paneStack->currentIndex()) {
    return;
  }
  // Loading comes first because it switches the stacks that savePage reads. Properties the set
  // lacked are then written with the values the widgets show.
  loadPage(widgets, host, set);
  savePage(widgets, host, set, true);
}

}  // namespace zu::bench::baseline
