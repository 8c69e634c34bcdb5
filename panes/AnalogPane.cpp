/*
 * Two spin boxes are built once in the constructor, so load and save use their pointers unchecked.
 * Loading passes each property through readDouble, which fills in a default for an absent value,
 * and saving writes whatever the boxes then hold. A load followed by a save therefore stores both
 * properties even if neither existed before.
 */
#include "panes/AnalogPane.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

#include "boundary/DLLString.h"
#include "host/NotFound.h"
#include "panes/DecimalInput.h"
#include "panes/LabeledEditor.h"

namespace zu::variable::dialog::plugins {

namespace {

constexpr double kDefault = 0.01;  // of both properties, and the resolution's step
constexpr double kToPercent = 100.0;
constexpr double kFromPercent = 0.01;  // saving multiplies; it never divides by 100

// A stored NaN counts as absent: a spin box would turn it into infinity or
// 100 %, and the next save would write that back in its place.
double readDouble(VariablePropertySet* propertySet, const char* name) {
  // Stays at the default when getDouble throws NotFound; other exceptions pass to the caller.
  double value = kDefault;
  try {
    propertySet->getDouble(tarn::DLLString(name), &value);
  } catch (const tarn::exception::NotFound&) {
  }
  return std::isnan(value) ? kDefault : value;
}

}  // namespace

AnalogPane::AnalogPane(QWidget* parent) : QWidget(parent, Qt::WindowFlags()) {
  auto* outer = new QHBoxLayout();
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setAlignment(Qt::AlignTop);

  auto* column = new QVBoxLayout();
  column->setContentsMargins(0, 0, 0, 0);
  column->setAlignment(Qt::AlignTop);

  column->addLayout(makeLabeledEditor(AnalogPane::tr("Value Resolution"), &resolutionSpinBox), 0);
  resolutionSpinBox->setRange(-std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::infinity());
  resolutionSpinBox->setSingleStep(kDefault);
  // The box rounds to five places, so a stored 0.1234567 is shown, and saved again, as 0.12346.
  resolutionSpinBox->setDecimals(5);

  column->addLayout(makeLabeledEditor(AnalogPane::tr("Value Deadband"), &deadbandSpinBox), 0);
  // Values outside are clamped: a stored 1.5 becomes 150, is shown as 100 % and is saved as 1.
  deadbandSpinBox->setRange(0.0, 100.0);
  deadbandSpinBox->setSuffix(QStringLiteral(" %"));

  DecimalInput::install(resolutionSpinBox);
  DecimalInput::install(deadbandSpinBox);

  outer->addLayout(column, 0);
  outer->addStretch(1);
  // Gives the parentless spin boxes and labels this pane as parent, which then deletes them.
  setLayout(outer);
}

void AnalogPane::load(VariablePropertySet* propertySet) {
  // Both reads come before either box changes, so an exception from the second leaves both as they
  // were.
  const double resolution = readDouble(propertySet, "Logging:ValueRes");
  const double deadband = readDouble(propertySet, "Logging:Deadband");
  resolutionSpinBox->setValue(resolution);
  deadbandSpinBox->setValue(deadband * kToPercent);
}

void AnalogPane::save(VariablePropertySet* propertySet) {
  propertySet->setDouble(tarn::DLLString("Logging:ValueRes"), resolutionSpinBox->value());
  propertySet->setDouble(tarn::DLLString("Logging:Deadband"),
                         deadbandSpinBox->value() * kFromPercent);
}

}  // namespace zu::variable::dialog::plugins
