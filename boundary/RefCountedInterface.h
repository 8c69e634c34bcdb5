#pragma once

#include "boundary/IRefCounted.h"

namespace zu::tarn {

// The link between IRefCounted and an interface T built on it; it adds nothing.
template <typename T>
class RefCountedInterface : public IRefCounted {
 protected:
  ~RefCountedInterface() = default;
};

}  // namespace zu::tarn
