#pragma once

#include "host/DialogEvent.h"

namespace zu::bench {

// An event of the dialog: its kind and the address of its property set.
class BenchEvent : public variable::dialog::DialogEvent {
 public:
  BenchEvent(int kind, variable::VariablePropertySet* set) : eventKind(kind), set(set) {}

  int kind() override { return eventKind; }
  variable::VariablePropertySet** propertySet() override { return &set; }

 private:
  int eventKind;
  variable::VariablePropertySet* set;
};

}  // namespace zu::bench
