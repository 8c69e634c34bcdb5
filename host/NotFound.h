#pragma once

#include <exception>

#include "platform/Visibility.h"

namespace zu::tarn::exception {

// Raised by the host's typed reads when the property asked for is absent. The
// host throws it and the module catches it, so its type is shared by both.
class ZU_SHARED_TYPE NotFound : public std::exception {
 public:
  const char* what() const noexcept override { return "property not found"; }
};

}  // namespace zu::tarn::exception
