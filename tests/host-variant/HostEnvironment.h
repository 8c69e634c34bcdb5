#pragma once

#include <QtGlobal>

#include "host/TypeHandle.h"
#include "platform/Visibility.h"

namespace zu::variable::dialog {

// The host's environment as its own header may declare it, with operations the
// page never calls ahead of and between the two it calls. They fail loudly.
class ZU_SHARED_TYPE HostEnvironment {
 public:
  virtual int languageId() { qFatal("HostEnvironment::languageId called"); }
  virtual bool inManagerTool() = 0;
  virtual const char* installFolder() { qFatal("HostEnvironment::installFolder called"); }
  virtual void dataTypeKind(TypeHandle type, int* kind, bool* customOnly, int flags) = 0;

 protected:
  ~HostEnvironment() = default;
};

}  // namespace zu::variable::dialog
