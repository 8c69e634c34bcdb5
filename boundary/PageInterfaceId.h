#pragma once

#include <string_view>

#include "platform/WideChar.h"

namespace zu::variable::dialog {

// The interface id for which GetInterface hands out a page.
inline constexpr tarn::WideChar kPageInterfaceId[] = ZU_WIDE("zu.variable.dialog.Page");

// Exact, case-sensitive and over the whole length; null names no interface.
inline bool isPageInterfaceId(const tarn::WideChar* id) {
  return id != nullptr && std::basic_string_view<tarn::WideChar>(id) == kPageInterfaceId;
}

}  // namespace zu::variable::dialog
