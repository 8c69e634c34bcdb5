#pragma once

#include <QWidget>

#include "panes/Pane.h"

class QCheckBox;

namespace zu::variable::dialog::plugins {

// The pane for every data type without settings of its own: one "Log data"
// check box bound to "Logging:LogData".
class CustomPane : public QWidget, public Pane {
  Q_OBJECT

 public:
  explicit CustomPane(QWidget* parent);

  void load(VariablePropertySet* propertySet) override;
  void save(VariablePropertySet* propertySet) override;

 private:
  QCheckBox* logDataCheckBox = nullptr;
};

}  // namespace zu::variable::dialog::plugins
