#pragma once

#include <string>

#include "boundary/GetInterface.h"
#include "host/PageHostWidget.h"
#include "host/QtPage.h"

namespace zu::bench {

// The built module, loaded once the way the host's dialog loads it: by path,
// with GetInterface looked up by name. Null when it cannot be loaded; error()
// then says why.
GetInterfaceFunction pageFactory();
const std::string& pageFactoryError();
// What the dialog does first: GetInterface, addRef, createWidgets.
variable::dialog::QtPage* makePage(variable::dialog::PageHostWidget& container);

}  // namespace zu::bench
