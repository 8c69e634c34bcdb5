#pragma once

#include <map>

#include "host/HostEnvironment.h"
#include "tests/support/CallLog.h"

namespace zu::testing {

// Classifies data types from a table; a type not in it is of kind 0. Records
// "env.inManagerTool" and "env.dataTypeKind <type>".
class FakeEnvironment : public variable::dialog::HostEnvironment {
 public:
  explicit FakeEnvironment(CallLog& log) : log(log) {}

  void setKind(variable::TypeHandle type, int kind, bool customOnly = false) {
    types[type] = Classification{kind, customOnly};
  }
  void setInManagerTool(bool inside) { managerTool = inside; }
  // A host that writes neither the kind nor customOnly.
  void setLeavesKindUnwritten(bool leaves) { leavesKindUnwritten = leaves; }
  int lastFlags() const { return flagsSeen; }
  // What the last dataTypeKind call found in the kind and in customOnly on entry.
  int lastKindOnEntry() const { return kindOnEntry; }
  bool lastCustomOnlyOnEntry() const { return customOnlyOnEntry; }

  bool inManagerTool() override;
  void dataTypeKind(variable::TypeHandle type, int* kind, bool* customOnly, int flags) override;

 private:
  struct Classification {
    int kind;
    bool customOnly;
  };

  CallLog& log;
  std::map<variable::TypeHandle, Classification> types;
  bool managerTool = false;
  bool leavesKindUnwritten = false;
  int flagsSeen = -1;
  int kindOnEntry = -1;
  bool customOnlyOnEntry = true;
};

}  // namespace zu::testing
