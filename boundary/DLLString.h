#pragma once

#include "boundary/DLLBasicString.h"

namespace zu::tarn {

// 8-bit text crossing the module boundary: property names and string values.
using DLLString = DLLBasicString<char>;

static_assert(sizeof(DLLString) == 3 * sizeof(char*), "three pointers, nothing else");

}  // namespace zu::tarn
