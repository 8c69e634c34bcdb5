#pragma once

#include <string>

#include "platform/WideChar.h"

namespace zu::testing {

using WideString = std::basic_string<tarn::WideChar>;

// UTF-8 to the host's 16-bit text and back, for building and reading fixtures.
WideString wide(const std::string& utf8);
std::string utf8(const tarn::WideChar* text);

}  // namespace zu::testing
