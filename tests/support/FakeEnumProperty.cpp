/*
 * Builds the value list of the fake enumeration. The setters feed one another, from UTF-8 texts to
 * 16-bit texts to the host's vector type, and values() hands out the result without giving up
 * ownership.
 */
#include "tests/support/FakeEnumProperty.h"

#include "tests/support/WideText.h"

namespace zu::testing {

FakeEnumProperty::FakeEnumProperty(CallLog& log) : log(log) { setValues({"Text", "Binary"}); }

void FakeEnumProperty::setValues(std::initializer_list<std::string> utf8Values) {
  setValueList(std::vector<std::string>(utf8Values));
}

void FakeEnumProperty::setValueList(const std::vector<std::string>& utf8Values) {
  std::vector<WideString> values;
  for (const std::string& value : utf8Values) {
    values.push_back(wide(value));
  }
  setWideValues(values);
}

void FakeEnumProperty::setWideValues(const std::vector<WideString>& values) {
  // A new vector replaces the old one, so a pointer obtained earlier from values() is no longer
  // valid.
  list = std::make_unique<tarn::DLLVector<tarn::DLLWString>>();
  for (const WideString& text : values) {
    list->push_back(tarn::DLLWString(text.c_str(), text.size()));
  }
}

const tarn::WideChar* FakeEnumProperty::name() { return ZU_WIDE("Logging:LogFormat"); }

const tarn::DLLVector<tarn::DLLWString>* FakeEnumProperty::values() {
  log.record("enum.values");
  return list.get();
}

}  // namespace zu::testing
