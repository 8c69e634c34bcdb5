#pragma once

#include <QWidget>

#include "panes/Pane.h"

class QDoubleSpinBox;

namespace zu::variable::dialog::plugins {

// The pane for numeric data types: value resolution and value deadband. The
// deadband is stored as a fraction and shown in percent.
class AnalogPane : public QWidget, public Pane {
  Q_OBJECT

 public:
  explicit AnalogPane(QWidget* parent);

  void load(VariablePropertySet* propertySet) override;
  void save(VariablePropertySet* propertySet) override;

 private:
  QDoubleSpinBox* resolutionSpinBox = nullptr;
  QDoubleSpinBox* deadbandSpinBox = nullptr;
};

}  // namespace zu::variable::dialog::plugins
