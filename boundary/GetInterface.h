#pragma once

#include "host/QtPage.h"
#include "platform/Visibility.h"
#include "platform/WideChar.h"

// The module's one export. Yields a new page with a count of 0 for
// kPageInterfaceId, and null for any other id, null included.
extern "C" ZU_EXPORT zu::variable::dialog::QtPage* GetInterface(const zu::tarn::WideChar* id);

// The type of GetInterface, for hosts that look it up by name.
using GetInterfaceFunction = zu::variable::dialog::QtPage* (*)(const zu::tarn::WideChar*);
