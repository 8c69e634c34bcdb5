#pragma once

#include <QtGlobal>

#include "platform/Visibility.h"
#include "platform/WideChar.h"

namespace zu::variable {

// A catalog property as a host's own header may declare it, with operations the
// page never calls around the one its fakes implement. They fail loudly.
class ZU_SHARED_TYPE VariableProperty {
 public:
  virtual int valueType() { qFatal("VariableProperty::valueType called"); }
  virtual const tarn::WideChar* name() = 0;
  virtual bool isReadOnly() { qFatal("VariableProperty::isReadOnly called"); }

 protected:
  ~VariableProperty() = default;
};

}  // namespace zu::variable
