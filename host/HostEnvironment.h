#pragma once

#include "host/TypeHandle.h"
#include "platform/Visibility.h"

namespace zu::variable::dialog {

// What the host knows about the context of the dialog and about data types.
class ZU_SHARED_TYPE HostEnvironment {
 public:
  virtual bool inManagerTool() = 0;
  // Writes the kind of the type on every call, and sets customOnly to true where
  // only the custom pane fits. The page always passes 0 as flags.
  virtual void dataTypeKind(TypeHandle type, int* kind, bool* customOnly, int flags) = 0;

 protected:
  ~HostEnvironment() = default;
};

}  // namespace zu::variable::dialog
