#pragma once

#include "host/VariablePropertySet.h"
#include "platform/Visibility.h"

namespace zu::variable::dialog {

// Something that happened in the host's dialog, such as a change of data type.
class ZU_SHARED_TYPE DialogEvent {
 public:
  virtual int kind() = 0;
  // The address where the event keeps its property set; read it before each use.
  virtual VariablePropertySet** propertySet() = 0;

 protected:
  ~DialogEvent() = default;
};

}  // namespace zu::variable::dialog
