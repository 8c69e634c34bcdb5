#pragma once

#include "boundary/DLLVector.h"
#include "boundary/DLLWString.h"
#include "host/VariableProperty.h"
#include "platform/Visibility.h"

namespace zu::variable {

// A property whose value is one of a fixed list of texts.
class ZU_SHARED_TYPE VariablePropertyEnum : public VariableProperty {
 public:
  // The allowed values in display order; the host's, read in place.
  virtual const tarn::DLLVector<tarn::DLLWString>* values() = 0;

 protected:
  ~VariablePropertyEnum() = default;
};

}  // namespace zu::variable
