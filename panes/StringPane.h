#pragma once

#include <QWidget>

#include "host/DialogHost.h"
#include "panes/Pane.h"

class QComboBox;

namespace zu::variable::dialog::plugins {

// The pane for string data types: the logging format, chosen from the values
// of the catalog's enumeration "Logging:LogFormat", read once when the pane is
// built.
class StringPane : public QWidget, public Pane {
  Q_OBJECT

 public:
  StringPane(DialogHost* dialogHost, QWidget* parent);

  void load(VariablePropertySet* propertySet) override;
  void save(VariablePropertySet* propertySet) override;

 private:
  void addChoices(DialogHost* dialogHost);

  QComboBox* formatComboBox = nullptr;
};

}  // namespace zu::variable::dialog::plugins
