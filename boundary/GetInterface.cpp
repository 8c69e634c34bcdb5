#include "boundary/GetInterface.h"

#include <string_view>

#include "boundary/PageInterfaceId.h"
#include "page/LoggingPage.h"

using zu::tarn::WideChar;
using zu::variable::dialog::kPageInterfaceId;
using zu::variable::dialog::QtPage;
using zu::variable::dialog::plugins::LoggingPage;

QtPage* GetInterface(const WideChar* id) {
  if (id == nullptr || std::basic_string_view<WideChar>(id) != kPageInterfaceId) {
    return nullptr;
  }
  return new LoggingPage();
}
