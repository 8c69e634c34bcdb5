#pragma once

#include "host/DialogEvent.h"
#include "tests/support/CallLog.h"

namespace zu::testing {

// An event of the dialog with its kind and property set. Records "event.kind"
// and "event.propertySet".
class FakeDialogEvent : public variable::dialog::DialogEvent {
 public:
  FakeDialogEvent(CallLog& log, int kind, variable::VariablePropertySet* set)
      : log(log), eventKind(kind), set(set) {}

  // propertySet() then answers a null address instead of the address of the set.
  void setNullAddress(bool nullAddress) { answersNullAddress = nullAddress; }

  int kind() override {
    log.record("event.kind");
    return eventKind;
  }
  variable::VariablePropertySet** propertySet() override {
    log.record("event.propertySet");
    return answersNullAddress ? nullptr : &set;
  }

 private:
  CallLog& log;
  int eventKind;
  variable::VariablePropertySet* set;
  bool answersNullAddress = false;
};

}  // namespace zu::testing
