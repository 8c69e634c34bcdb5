#pragma once

#include "host/DialogEvent.h"

namespace zu::preview {

// One event of the dialog about one variable's property set.
class PreviewEvent : public variable::dialog::DialogEvent {
 public:
  // Kind 1: the variable's data type has changed.
  static constexpr int kDataTypeChanged = 1;

  PreviewEvent(int kind, variable::VariablePropertySet* propertySet)
      : eventKind(kind), set(propertySet) {}
  virtual ~PreviewEvent() = default;

  int kind() override { return eventKind; }
  variable::VariablePropertySet** propertySet() override { return &set; }

 private:
  int eventKind;
  variable::VariablePropertySet* set;
};

}  // namespace zu::preview
