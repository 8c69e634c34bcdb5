#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "host/VariablePropertyEnum.h"
#include "tests/support/CallLog.h"
#include "tests/support/WideText.h"

namespace zu::testing {

// The enumeration "Logging:LogFormat" of the fake catalog; its values are given
// in UTF-8 and held as the host's 16-bit texts. Records "enum.values".
class FakeEnumProperty : public variable::VariablePropertyEnum {
 public:
  explicit FakeEnumProperty(CallLog& log);

  void setValues(std::initializer_list<std::string> utf8Values);
  void setValueList(const std::vector<std::string>& utf8Values);
  // Values as the host's 16-bit texts, unit for unit, decoded nowhere.
  void setWideValues(const std::vector<WideString>& values);
  // values() then answers null.
  void setNullList() { list.reset(); }

  const tarn::WideChar* name() override;
  const tarn::DLLVector<tarn::DLLWString>* values() override;

 private:
  CallLog& log;
  std::unique_ptr<tarn::DLLVector<tarn::DLLWString>> list;
};

}  // namespace zu::testing
