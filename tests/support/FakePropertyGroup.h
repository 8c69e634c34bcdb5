#pragma once

#include <string>

#include "host/PropertyGroup.h"
#include "tests/support/CallLog.h"
#include "tests/support/FakeEnumProperty.h"
#include "tests/support/FakePlainProperty.h"

namespace zu::testing {

// The catalog's group "Logging". It answers "Logging:LogFormat" with the
// enumeration, or, as told, with a property that is no enumeration or with null.
// Records "group.property <name>".
class FakePropertyGroup : public variable::PropertyGroup {
 public:
  enum class LogFormat { Enumeration, NotAnEnumeration, Absent };

  explicit FakePropertyGroup(CallLog& log) : log(log), logFormat(log) {}

  std::string groupName() const { return "Logging"; }
  FakeEnumProperty& logFormatProperty() { return logFormat; }
  void setLogFormat(LogFormat shape) { logFormatShape = shape; }

  variable::VariableProperty* property(const tarn::WideChar* name) override;

 private:
  CallLog& log;
  FakeEnumProperty logFormat;
  FakePlainProperty plain;
  LogFormat logFormatShape = LogFormat::Enumeration;
};

}  // namespace zu::testing
