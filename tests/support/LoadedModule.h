#pragma once

#include <memory>
#include <string>

#include "boundary/GetInterface.h"

namespace zu::testing {

// One loaded copy of the built module, opened by path the way a host opens it,
// with GetInterface looked up by name. A copy of the file under another name
// is a module of its own, whose title and group list nobody has asked for yet.
class LoadedModule {
 public:
  explicit LoadedModule(const std::string& path);
  LoadedModule(const LoadedModule&) = delete;
  LoadedModule& operator=(const LoadedModule&) = delete;
  // Stays loaded: Qt keeps references into a module whose widgets it has seen.
  ~LoadedModule() = default;

  // Copies the built module into folder under a name of its own and loads it.
  static std::unique_ptr<LoadedModule> freshCopy(const std::string& folder);

  bool isLoaded() const { return getInterface != nullptr; }
  const std::string& loadError() const { return error; }
  // GetInterface with any id, null included.
  variable::dialog::QtPage* page(const tarn::WideChar* id) const;
  // GetInterface with the page interface id.
  variable::dialog::QtPage* newPage() const;
  // Unloads the module; true when it is really gone from the process.
  bool unload();

 private:
  std::string path;
  void* handle = nullptr;
  GetInterfaceFunction getInterface = nullptr;
  std::string error;
};

// The module the build made, loaded once for the whole test run.
const LoadedModule& builtModule();

}  // namespace zu::testing
