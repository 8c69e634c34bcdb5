/*
 * Loads the page module, resolves its GetInterface function and passes on the pages that function
 * returns. The constructor goes through all of this once to read the page's title, so a module
 * that offers no page fails there and not at first use.
 */
#include "preview/PageModule.h"

#include <QCoreApplication>
#include <QDir>

#include "boundary/PageInterfaceId.h"
#include "preview/HostText.h"
#include "preview/ModuleImage.h"
#include "preview/PreviewError.h"

namespace zu::preview {

namespace {

[[noreturn]] void moduleFailure(const QString& message) {
  throw PreviewError(message, PreviewError::kModuleStatus);
}

}  // namespace

PageModule::PageModule(const QString& path) : library(path) {
  // Runs before load(), because loading a library already executes its start-up code.
  ModuleImage::check(path);
  if (!library.load()) {
    moduleFailure(QStringLiteral("cannot load the module %1: %2").arg(path, library.errorString()));
  }
  getInterface = reinterpret_cast<GetInterfaceFunction>(library.resolve("GetInterface"));
  if (getInterface == nullptr) {
    moduleFailure(QStringLiteral("%1 has no GetInterface").arg(library.fileName()));
  }
  variable::dialog::QtPage* page = takePage();
  pageTitle = fromWide(page->title()->c_str());
  page->release();
}

QString PageModule::defaultPath() {
  // The bare name leaves prefix and suffix to QLibrary, which tries liblogging.so on Linux, for
  // example.
  return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("logging"));
}

variable::dialog::QtPage* PageModule::takePage() const {
  variable::dialog::QtPage* page = getInterface(variable::dialog::kPageInterfaceId);
  if (page == nullptr) {
    moduleFailure(QStringLiteral("%1 offers no page").arg(library.fileName()));
  }
  // This reference belongs to the caller, who must match it with release().
  page->addRef();
  return page;
}

}  // namespace zu::preview
