#pragma once

#include "host/DialogHost.h"
#include "host/VariablePropertySet.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QStackedWidget;
class QWidget;

// Qt's own floor for the page: the page's widget tree and the work of its
// operations written out directly with Qt's classes, with the same settings and
// layouts and the same host calls, but none of the page's code (no pane
// classes, no dynamic casts, no shared helpers). It is deliberately a second
// copy: comparing the page against it shows what the page adds on top of Qt.
namespace zu::bench::baseline {

struct AnalogWidgets {
  QWidget* pane;
  QDoubleSpinBox* resolution;
  QDoubleSpinBox* deadband;
};

struct StringWidgets {
  QWidget* pane;
  QComboBox* format;
};

struct CustomWidgets {
  QWidget* pane;
  QCheckBox* logData;
};

struct PageWidgets {
  QStackedWidget* paneStack;
  QStackedWidget* typedPaneStack;
  QCheckBox* logEvents;
  QGroupBox* logData;
  CustomWidgets custom;
  AnalogWidgets analog;
  StringWidgets string;
};

// Each pane as a widget without parent.
AnalogWidgets buildAnalogPane();
StringWidgets buildStringPane(variable::dialog::DialogHost* host);
CustomWidgets buildCustomPane();
// The whole tree, installed on the container.
PageWidgets buildPage(QWidget* container, variable::dialog::DialogHost* host);

void loadAnalog(const AnalogWidgets& widgets, variable::VariablePropertySet* set);
void saveAnalog(const AnalogWidgets& widgets, variable::VariablePropertySet* set);
void loadString(const StringWidgets& widgets, variable::VariablePropertySet* set);
void saveString(const StringWidgets& widgets, variable::VariablePropertySet* set);
void loadCustom(const CustomWidgets& widgets, variable::VariablePropertySet* set);
void saveCustom(const CustomWidgets& widgets, variable::VariablePropertySet* set);

void loadPage(const PageWidgets& widgets, variable::dialog::DialogHost* host,
              variable::VariablePropertySet* set);
void savePage(const PageWidgets& widgets, variable::dialog::DialogHost* host,
              variable::VariablePropertySet* set, bool enabled);
// What a type-change event asks of the page: where the type now calls for the
// other outer pane, load the variable and write its group back.
void followTypeChange(const PageWidgets& widgets, variable::dialog::DialogHost* host,
                      variable::VariablePropertySet* set);

}  // namespace zu::bench::baseline
