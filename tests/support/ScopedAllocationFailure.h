#pragma once

#include <cstdint>

#include "tests/support/TaskAllocatorProbe.h"

namespace zu::testing {

// Fails the allocator as failAfter does for as long as it lives.
class ScopedAllocationFailure {
 public:
  explicit ScopedAllocationFailure(std::int64_t successes = 0) {
    TaskAllocatorProbe::failAfter(successes);
  }
  ~ScopedAllocationFailure() { TaskAllocatorProbe::failNever(); }
  ScopedAllocationFailure(const ScopedAllocationFailure&) = delete;
  ScopedAllocationFailure& operator=(const ScopedAllocationFailure&) = delete;
};

}  // namespace zu::testing
