// A page module whose page throws an int, an exception of no standard type,
// from load: what a host must survive from a module it does not control.
#include <atomic>

#include "boundary/GetInterface.h"

namespace {

using zu::tarn::DLLVector;
using zu::tarn::DLLWString;
using zu::variable::VariablePropertySet;
using zu::variable::dialog::PageHostWidget;

class ThrowingPage final : public zu::variable::dialog::QtPage {
 public:
  std::int32_t addRef() override { return ++count; }
  void release() override {
    if (--count == 0) {
      delete this;
    }
  }
  const DLLWString* title() override { return &name; }
  const DLLVector<DLLWString>* groupNames() override { return &groups; }
  const DLLVector<DLLWString>* secondaryGroupNames() override { return &groups; }
  void createWidgets(PageHostWidget*) override {}
  void load(VariablePropertySet*) override { throw 42; }
  void save(VariablePropertySet*, bool) override {}
  bool isValid() override { return true; }
  bool help() override { return false; }
  bool hasHelp() override { return false; }

 private:
  std::atomic<std::int32_t> count{0};
  DLLWString name{ZU_WIDE("Throwing")};
  DLLVector<DLLWString> groups;
};

}  // namespace

extern "C" ZU_EXPORT zu::variable::dialog::QtPage* GetInterface(const zu::tarn::WideChar*) {
  return new ThrowingPage();
}
