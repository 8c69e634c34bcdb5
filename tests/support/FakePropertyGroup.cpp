/*
 * Logs each property request and picks the answer by the configured shape; the log entry is made
 * for unknown names too.
 */
#include "tests/support/FakePropertyGroup.h"

#include "tests/support/WideText.h"

namespace zu::testing {

variable::VariableProperty* FakePropertyGroup::property(const tarn::WideChar* name) {
  const std::string text = utf8(name);
  log.record("group.property " + text);
  if (text != "Logging:LogFormat") {
    return nullptr;
  }
  switch (logFormatShape) {
    case LogFormat::Enumeration:
      return &logFormat;
    case LogFormat::NotAnEnumeration:
      return &plain;
    // Absent shares the null answer below with unknown names.
    case LogFormat::Absent:
      break;
  }
  return nullptr;
}

}  // namespace zu::testing
