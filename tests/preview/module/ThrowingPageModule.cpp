// A page module whose page misbehaves at load, as LOGGING_THROWING_PAGE
// says: unset, it throws an int, an exception of no standard type;
// "standard", a std::runtime_error; "memory", std::bad_alloc, as memory that
// runs out in the page; "append:PATH", it throws nothing but adds
// a line to the file at PATH, as someone else changing the variables file
// while the preview runs. What a host must survive from a module it does not
// control.
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <new>
#include <stdexcept>
#include <string>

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
  void load(VariablePropertySet*) override {
    const char* action = std::getenv("LOGGING_THROWING_PAGE");
    const std::string append = "append:";
    if (action == nullptr) {
      throw 42;
    }
    if (std::string(action).compare(0, append.size(), append) == 0) {
      std::ofstream(action + append.size(), std::ios::app) << "\n";
      return;
    }
    if (std::string(action) == "memory") {
      throw std::bad_alloc();
    }
    throw std::runtime_error("the page's own failure");
  }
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
