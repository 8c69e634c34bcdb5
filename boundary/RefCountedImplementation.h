#pragma once

#include <cstdint>

namespace zu::tarn {

// Implements addRef and release of the interface T by forwarding them to the
// Policy base, which owns the count. Every other operation of T stays abstract.
template <typename T, typename Policy>
class RefCountedImplementation : public T, public Policy {
 public:
  std::int32_t addRef() override { return Policy::addReference(); }
  void release() override { Policy::releaseReference(); }
};

}  // namespace zu::tarn
