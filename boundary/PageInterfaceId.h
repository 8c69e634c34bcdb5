#pragma once

#include "platform/WideChar.h"

namespace zu::variable::dialog {

// The interface id for which GetInterface hands out a page.
inline constexpr tarn::WideChar kPageInterfaceId[] = ZU_WIDE("zu.variable.dialog.Page");

}  // namespace zu::variable::dialog
