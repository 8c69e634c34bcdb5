/*
 * Moves one boolean between a variable's property set and a check box: load() turns it into the
 * box's state, and save() writes that state back whether it was changed or not.
 */
#include "panes/CustomPane.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include "boundary/DLLString.h"
#include "host/NotFound.h"

namespace zu::variable::dialog::plugins {

CustomPane::CustomPane(QWidget* parent) : QWidget(parent, Qt::WindowFlags()) {
  auto* layout = new QVBoxLayout();
  layout->setContentsMargins(0, 0, 0, 0);
  logDataCheckBox = new QCheckBox(QObject::tr("Log data"));
  layout->addWidget(logDataCheckBox, 0, Qt::AlignTop);
  setLayout(layout);
}

void CustomPane::load(VariablePropertySet* propertySet) {
  // Stands when getBool() throws NotFound, so a variable without the property shows a checked box.
  bool logData = true;
  try {
    propertySet->getBool(tarn::DLLString("Logging:LogData"), &logData);
  } catch (const tarn::exception::NotFound&) {
  }
  logDataCheckBox->setCheckState(logData ? Qt::Checked : Qt::Unchecked);
}

void CustomPane::save(VariablePropertySet* propertySet) {
  const bool logData = logDataCheckBox->checkState() == Qt::Checked;
  propertySet->setBool(tarn::DLLString("Logging:LogData"), logData);
}

}  // namespace zu::variable::dialog::plugins
