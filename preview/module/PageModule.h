#pragma once

#include <QLibrary>
#include <QString>

#include "boundary/GetInterface.h"

namespace zu::preview {

// The page module, loaded as the host loads it: by path, with GetInterface
// looked up by name. It stays loaded for the life of the process, since the
// page's widgets run its code.
class PageModule {
 public:
  // Loads the module and asks it once for a page, so that a module that
  // offers none fails here. Raises PreviewError.
  explicit PageModule(const QString& path);
  PageModule(const PageModule&) = delete;
  PageModule& operator=(const PageModule&) = delete;

  // The module beside the running program, or else where it is installed.
  static QString defaultPath();

  // A new page, already taken with addRef; the caller releases it.
  variable::dialog::QtPage* takePage() const;
  QString fileName() const { return library.fileName(); }
  // The page's title, asked of the first page, after any translator is installed.
  QString title() const { return pageTitle; }

 private:
  QLibrary library;
  GetInterfaceFunction getInterface = nullptr;
  QString pageTitle;
};

}  // namespace zu::preview
