/*
 * Logs each group request, then answers the held group on an exact name match, otherwise null.
 */
#include "tests/support/FakePropertyCatalog.h"

#include "tests/support/WideText.h"

namespace zu::testing {

variable::PropertyGroup* FakePropertyCatalog::group(const tarn::WideChar* name) {
  const std::string text = utf8(name);
  log.record("catalog.group " + text);
  return hasLogging && text == "Logging" ? &logging : nullptr;
}

}  // namespace zu::testing
