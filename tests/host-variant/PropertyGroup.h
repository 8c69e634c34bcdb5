#pragma once

#include <QtGlobal>

#include "host/VariableProperty.h"
#include "platform/Visibility.h"
#include "platform/WideChar.h"

namespace zu::variable {

// A catalog group as a host's own header may declare it, with operations the
// page never calls ahead of the one it calls. They fail loudly.
class ZU_SHARED_TYPE PropertyGroup {
 public:
  virtual const tarn::WideChar* displayName() { qFatal("PropertyGroup::displayName called"); }
  virtual int propertyCount() { qFatal("PropertyGroup::propertyCount called"); }
  virtual VariableProperty* property(const tarn::WideChar* name) = 0;

 protected:
  ~PropertyGroup() = default;
};

}  // namespace zu::variable
