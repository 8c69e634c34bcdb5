#pragma once

#include "platform/Visibility.h"
#include "platform/WideChar.h"

namespace zu::variable {

// A property described by the host's catalog. The page only asks whether it is
// an enumeration, by a dynamic cast, which is why it is polymorphic.
class ZU_SHARED_TYPE VariableProperty {
 public:
  virtual const tarn::WideChar* name() = 0;

 protected:
  ~VariableProperty() = default;
};

}  // namespace zu::variable
