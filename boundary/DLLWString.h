#pragma once

#include "boundary/DLLBasicString.h"
#include "platform/WideChar.h"

namespace zu::tarn {

// 16-bit text crossing the module boundary: the title, group names and the
// values of an enumeration property.
using DLLWString = DLLBasicString<WideChar>;

static_assert(sizeof(DLLWString) == 3 * sizeof(WideChar*), "three pointers, nothing else");

}  // namespace zu::tarn
