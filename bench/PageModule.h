#pragma once

#include <string>

#include "boundary/GetInterface.h"

namespace zu::bench {

// The built module, loaded once the way the host's dialog loads it: by path,
// with GetInterface looked up by name. Null when it cannot be loaded; error()
// then says why.
GetInterfaceFunction pageFactory();
const std::string& pageFactoryError();

}  // namespace zu::bench
