#pragma once

#include <QtGlobal>

#include "host/EventSource.h"
#include "host/HostEnvironment.h"
#include "host/PropertyCatalog.h"
#include "platform/Visibility.h"

namespace zu::variable::dialog {

// The dialog's services as a host's own header may declare them, with
// operations the page never calls ahead of and between the four it calls.
// They fail loudly.
class ZU_SHARED_TYPE DialogHost {
 public:
  virtual void* dialogWindow() { qFatal("DialogHost::dialogWindow called"); }
  virtual PropertyCatalog* propertyCatalog() = 0;
  virtual HostEnvironment* environment() = 0;
  virtual void setModified(bool) { qFatal("DialogHost::setModified called"); }
  virtual EventSource* eventSource() = 0;
  virtual bool isReadOnlyDialog() { qFatal("DialogHost::isReadOnlyDialog called"); }
  virtual int showHelp(const char* topic, const char* helpFile) = 0;

 protected:
  ~DialogHost() = default;
};

}  // namespace zu::variable::dialog
