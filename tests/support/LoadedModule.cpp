/*
 * Loads the built module, or a renamed copy of it, and reaches its pages through the exported
 * GetInterface. A load error is stored instead of thrown, and surfaces when a page is requested.
 */
#include "tests/support/LoadedModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <stdexcept>

#include "boundary/PageInterfaceId.h"

namespace zu::testing {

LoadedModule::LoadedModule(const std::string& path) : path(path) {
  // RTLD_NOW makes an unresolved function fail here and not at its first call.
  handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    error = dlerror();
    return;
  }
  getInterface = reinterpret_cast<GetInterfaceFunction>(dlsym(handle, "GetInterface"));
  if (getInterface == nullptr) {
    error = dlerror();
  }
}

std::unique_ptr<LoadedModule> LoadedModule::freshCopy(const std::string& folder) {
  // Shared by all callers in the process, so names do not repeat: logging-copy-1.so, then
  // logging-copy-2.so. copy_file throws if the target already exists.
  static int copies = 0;
  const std::filesystem::path copy =
      std::filesystem::path(folder) / ("logging-copy-" + std::to_string(++copies) + ".so");
  std::filesystem::copy_file(LOGGING_MODULE_PATH, copy);
  return std::make_unique<LoadedModule>(copy.string());
}

variable::dialog::QtPage* LoadedModule::page(const tarn::WideChar* id) const {
  if (getInterface == nullptr) {
    throw std::runtime_error("the module is not loaded: " + error);
  }
  return getInterface(id);
}

variable::dialog::QtPage* LoadedModule::newPage() const {
  return page(variable::dialog::kPageInterfaceId);
}

bool LoadedModule::unload() {
  if (handle == nullptr || dlclose(handle) != 0) {
    return false;
  }
  handle = nullptr;
  // With both cleared, a later page() throws instead of jumping into unmapped code, and a second
  // unload() answers false.
  getInterface = nullptr;
  // RTLD_NOLOAD finds the module only if something still holds it.
  void* still = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (still != nullptr) {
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
