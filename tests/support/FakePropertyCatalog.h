#pragma once

#include "host/PropertyCatalog.h"
#include "tests/support/CallLog.h"
#include "tests/support/FakePropertyGroup.h"

namespace zu::testing {

// A catalog with the one group "Logging", which can be taken away.
// Records "catalog.group <name>".
class FakePropertyCatalog : public variable::PropertyCatalog {
 public:
  explicit FakePropertyCatalog(CallLog& log) : log(log), logging(log) {}

  FakePropertyGroup& loggingGroup() { return logging; }
  void setHasLoggingGroup(bool present) { hasLogging = present; }

  variable::PropertyGroup* group(const tarn::WideChar* name) override;

 private:
  CallLog& log;
  FakePropertyGroup logging;
  bool hasLogging = true;
};

}  // namespace zu::testing
