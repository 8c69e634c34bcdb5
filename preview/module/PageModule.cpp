#include "preview/module/PageModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "boundary/PageInterfaceId.h"
#include "preview/disk/PreviewError.h"
#include "preview/module/ModuleImage.h"
#include "preview/text/HostText.h"

namespace zu::preview {

namespace {

[[noreturn]] void moduleFailure(const QString& message) {
  throw PreviewError(message, PreviewError::kModuleStatus);
}

}  // namespace

// The loader is given the path made absolute: a bare name it would look up on
// its search path, and load another file than the one checked.
PageModule::PageModule(const QString& path) : library(QFileInfo(path).absoluteFilePath()) {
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

// Beside the program in the build tree; once installed, in the plug-in folder
// found from the program's own place, so that any prefix or DESTDIR works.
QString PageModule::defaultPath() {
  const QDir programDir(QCoreApplication::applicationDirPath());
  const QString beside = programDir.filePath(QStringLiteral(LOGGING_MODULE_FILE_NAME));
  if (QFileInfo::exists(beside)) {
    return beside;
  }
  return QDir::cleanPath(programDir.filePath(QStringLiteral(LOGGING_INSTALLED_MODULE_PATH)));
}

variable::dialog::QtPage* PageModule::takePage() const {
  variable::dialog::QtPage* page = getInterface(variable::dialog::kPageInterfaceId);
  if (page == nullptr) {
    moduleFailure(QStringLiteral("%1 offers no page").arg(library.fileName()));
  }
  page->addRef();
  return page;
}

}  // namespace zu::preview
