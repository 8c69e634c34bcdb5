#include "bench/BenchDialogHost.h"

#include <string>
#include <string_view>

namespace zu::bench {

namespace {

using Text = std::basic_string_view<tarn::WideChar>;

bool same(const tarn::WideChar* name, Text expected) {
  return name != nullptr && Text(name) == expected;
}

}  // namespace

// The first choice starts with a byte order mark, which a catalog may hand
// over and the page keeps: a floor that decoded the texts would drop it.
constexpr tarn::WideChar kByteOrderMark = 0xFEFF;

BenchDialogHost::BenchDialogHost(std::size_t choiceCount) {
  for (std::size_t index = 0; index < choiceCount; ++index) {
    const std::string text = choiceText(index);
    std::basic_string<tarn::WideChar> wide(text.begin(), text.end());
    if (index == 0) {
      wide.insert(wide.begin(), kByteOrderMark);
    }
    formats.push_back(tarn::DLLWString(wide.c_str(), wide.size()));
  }
}

std::string BenchDialogHost::choiceText(std::size_t index) {
  return "Format " + std::to_string(index);
}

int BenchDialogHost::showHelp(const char* /*topic*/, const char* /*helpFile*/) { return 0; }

variable::PropertyGroup* BenchDialogHost::group(const tarn::WideChar* name) {
  return same(name, ZU_WIDE("Logging")) ? this : nullptr;
}

variable::VariableProperty* BenchDialogHost::property(const tarn::WideChar* name) {
  if (!same(name, ZU_WIDE("Logging:LogFormat"))) {
    return nullptr;
  }
  return static_cast<variable::VariablePropertyEnum*>(this);
}

const tarn::WideChar* BenchDialogHost::name() { return ZU_WIDE("Logging:LogFormat"); }

void BenchDialogHost::dataTypeKind(variable::TypeHandle type, int* kind, bool* /*customOnly*/,
                                   int /*flags*/) {
  *kind = static_cast<int>(type);
}

void BenchDialogHost::addListener(variable::dialog::EventListener* listener) {
  lastListener = listener;
}

}  // namespace zu::bench
