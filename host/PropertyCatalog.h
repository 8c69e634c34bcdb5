#pragma once

#include "host/PropertyGroup.h"
#include "platform/Visibility.h"
#include "platform/WideChar.h"

namespace zu::variable {

// The host's description of the property groups a variable may hold.
class ZU_SHARED_TYPE PropertyCatalog {
 public:
  virtual PropertyGroup* group(const tarn::WideChar* name) = 0;

 protected:
  ~PropertyCatalog() = default;
};

}  // namespace zu::variable
