#pragma once

#include <cstdint>

#include "boundary/DLLAlloced.h"
#include "platform/InterlockedCounter.h"

namespace zu::tarn {

// Owns the reference count of an object in task-allocator storage. The count
// starts at 0 and changes atomically, so any thread may take or drop a
// reference; the decrement to 0 deletes the whole object through the virtual
// destructor and returns its storage to the task allocator.
class RefCountedThreadSafePolicy : public DLLAlloced {
 public:
  RefCountedThreadSafePolicy() noexcept : count(0) {}
  RefCountedThreadSafePolicy(const RefCountedThreadSafePolicy&) = delete;
  RefCountedThreadSafePolicy& operator=(const RefCountedThreadSafePolicy&) = delete;
  virtual ~RefCountedThreadSafePolicy();

 protected:
  std::int32_t addReference() noexcept;
  void releaseReference() noexcept;

 private:
  InterlockedCounter count;
};

}  // namespace zu::tarn
