/*
 * Creates a page once the id matches; its count starts at 0, so the caller must addRef before any
 * release.
 */
#include "boundary/GetInterface.h"

#include "boundary/PageInterfaceId.h"
#include "page/LoggingPage.h"

using zu::tarn::WideChar;
using zu::variable::dialog::isPageInterfaceId;
using zu::variable::dialog::QtPage;
using zu::variable::dialog::plugins::LoggingPage;

QtPage* GetInterface(const WideChar* id) {
  if (!isPageInterfaceId(id)) {
    return nullptr;
  }
  return new LoggingPage();
}
