#pragma once

#include "host/VariableProperty.h"
#include "platform/Visibility.h"
#include "platform/WideChar.h"

namespace zu::variable {

// A group of the host's property catalog, such as "Logging".
class ZU_SHARED_TYPE PropertyGroup {
 public:
  virtual VariableProperty* property(const tarn::WideChar* name) = 0;

 protected:
  ~PropertyGroup() = default;
};

}  // namespace zu::variable
