/*
 * Loads the page module on the first call that needs it and hands out pages from its factory. The
 * accessors read one shared result, set once and kept, so a failed load is not retried.
 */
#include "bench/PageModule.h"

#include <dlfcn.h>

#include "boundary/PageInterfaceId.h"

namespace zu::bench {

namespace {

struct LoadedModule {
  LoadedModule() {
    // Left loaded for the whole run: Qt keeps references into a module whose
    // widgets it has seen.
    void* handle = dlopen(LOGGING_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      // Read at once, since a later dl call can replace the message.
      error = dlerror();
      return;
    }
    factory = reinterpret_cast<GetInterfaceFunction>(dlsym(handle, "GetInterface"));
    if (factory == nullptr) {
      error = "no GetInterface in " LOGGING_MODULE_PATH;
    }
  }

  GetInterfaceFunction factory = nullptr;
  std::string error;
};

const LoadedModule& module() {
  static const LoadedModule loaded;
  return loaded;
}

}  // namespace

GetInterfaceFunction pageFactory() { return module().factory; }

const std::string& pageFactoryError() { return module().error; }

variable::dialog::QtPage* makePage(variable::dialog::PageHostWidget& container) {
  // Precondition: pageFactory() is not null.
  variable::dialog::QtPage* page = pageFactory()(variable::dialog::kPageInterfaceId);
  page->addRef();
  page->createWidgets(&container);
  return page;
}

}  // namespace zu::bench
