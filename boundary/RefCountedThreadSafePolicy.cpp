/*
 * Deletes the object on the decrement that yields 0; testing that result, not rereading the count,
 * lets one thread delete.
 */
#include "boundary/RefCountedThreadSafePolicy.h"

namespace zu::tarn {

RefCountedThreadSafePolicy::~RefCountedThreadSafePolicy() = default;

std::int32_t RefCountedThreadSafePolicy::addReference() noexcept { return count.increment(); }

void RefCountedThreadSafePolicy::releaseReference() noexcept {
  if (count.decrement() == 0) {
    delete this;
  }
}

}  // namespace zu::tarn
