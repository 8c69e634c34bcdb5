#pragma once

#include <cstdint>

namespace zu::tarn {

// An object whose life the host governs with a count. It is never deleted
// through this interface: the release that brings the count to zero ends it.
class IRefCounted {
 public:
  // Yields the count after the increment.
  virtual std::int32_t addRef() = 0;
  virtual void release() = 0;

 protected:
  ~IRefCounted() = default;
};

}  // namespace zu::tarn
