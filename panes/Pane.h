#pragma once

#include "host/VariablePropertySet.h"

namespace zu::variable::dialog::plugins {

// What the page asks of the pane on show: move its properties between the
// variable's property set and its widgets. Panes are QWidgets first; the page
// reaches this part by a dynamic cast and never destroys a pane through it.
class Pane {
 public:
  // Reads each property on its own, keeping the pane's default when it is absent.
  virtual void load(VariablePropertySet* propertySet) = 0;
  // Writes every property, changed or not.
  virtual void save(VariablePropertySet* propertySet) = 0;

 protected:
  ~Pane() = default;
};

}  // namespace zu::variable::dialog::plugins
