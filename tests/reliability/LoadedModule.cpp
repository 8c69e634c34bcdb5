/*
 * Opens a shared module, looks up its GetInterface entry and asks that entry for pages. A failed
 * load does not throw from the constructor: the loader's message is kept, and newPage() puts it
 * into the exception it throws.
 */
#include "tests/reliability/LoadedModule.h"

#include <dlfcn.h>

#include <stdexcept>

#include "platform/WideChar.h"

namespace zu::testing {

LoadedModule::LoadedModule(const std::string& path) : path(path) {
  handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    error = dlerror();
    return;
  }
  getInterface = reinterpret_cast<GetInterfaceFunction>(dlsym(handle, "GetInterface"));
  // The handle stays set when only the symbol is missing, so unload() can still close the module.
  if (getInterface == nullptr) {
    error = dlerror();
  }
}

variable::dialog::QtPage* LoadedModule::newPage() const {
  if (getInterface == nullptr) {
    throw std::runtime_error("the module is not loaded: " + error);
  }
  return getInterface(ZU_WIDE("zu.variable.dialog.Page"));
}

bool LoadedModule::unload() {
  if (handle == nullptr || dlclose(handle) != 0) {
    return false;
  }
  handle = nullptr;
  getInterface = nullptr;
  // RTLD_NOLOAD finds the module only if something still holds it.
  void* still = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (still != nullptr) {
    // A successful probe takes a reference of its own, which has to be given back.
    dlclose(still);
    return false;
  }
  return true;
}

const LoadedModule& builtModule() {
  static const LoadedModule module(LOGGING_MODULE_PATH);
  return module;
}

}  // namespace zu::testing
