#pragma once

#include "host/EventSource.h"
#include "host/HostEnvironment.h"
#include "host/PropertyCatalog.h"
#include "platform/Visibility.h"

namespace zu::variable::dialog {

// The services of the host's dialog, kept by the page for its whole life.
class ZU_SHARED_TYPE DialogHost {
 public:
  virtual PropertyCatalog* propertyCatalog() = 0;
  virtual HostEnvironment* environment() = 0;
  virtual EventSource* eventSource() = 0;
  // Both texts are zero-terminated 8-bit strings; yields 0 when the topic was shown.
  virtual int showHelp(const char* topic, const char* helpFile) = 0;

 protected:
  ~DialogHost() = default;
};

}  // namespace zu::variable::dialog
