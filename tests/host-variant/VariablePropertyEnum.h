#pragma once

#include <QtGlobal>

#include "boundary/DLLVector.h"
#include "boundary/DLLWString.h"
#include "host/VariableProperty.h"
#include "platform/Visibility.h"

namespace zu::variable {

// An enumeration property as a host's own header may declare it, with an
// operation the page never calls ahead of the one it calls. It fails loudly.
class ZU_SHARED_TYPE VariablePropertyEnum : public VariableProperty {
 public:
  virtual int defaultIndex() { qFatal("VariablePropertyEnum::defaultIndex called"); }
  virtual const tarn::DLLVector<tarn::DLLWString>* values() = 0;

 protected:
  ~VariablePropertyEnum() = default;
};

}  // namespace zu::variable
