#pragma once

#include <cwchar>

namespace zu::tarn {

// The 16-bit text unit of the host's interfaces: wchar_t where it is 16 bits
// wide (Windows), char16_t elsewhere, so that a text takes the same number of
// bytes on every platform.
#if WCHAR_MAX == 0xFFFF
using WideChar = wchar_t;
#define ZU_WIDE(text) L##text
#else
using WideChar = char16_t;
#define ZU_WIDE(text) u##text
#endif

static_assert(sizeof(WideChar) == 2, "the host's text unit is 16 bits wide");

}  // namespace zu::tarn
