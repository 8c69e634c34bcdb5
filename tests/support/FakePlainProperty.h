#pragma once

#include "host/VariableProperty.h"

namespace zu::testing {

// A catalog property that is no enumeration.
class FakePlainProperty : public variable::VariableProperty {
 public:
  const tarn::WideChar* name() override { return ZU_WIDE("Logging:LogFormat"); }
};

}  // namespace zu::testing
