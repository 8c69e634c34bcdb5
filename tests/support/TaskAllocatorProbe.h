#pragma once

#include <cstddef>
#include <cstdint>

namespace zu::testing {

// The test executable's own task allocator. It defines CoTaskMemAlloc and
// CoTaskMemFree, exported so that every module of the process (the module
// under test included) allocates through it; it counts blocks and can be told
// to fail.
class TaskAllocatorProbe {
 public:
  // Blocks handed out and not yet freed.
  static std::int64_t liveBlocks();
  // Successful allocations since the process started.
  static std::int64_t allocations();
  static bool isLive(const void* block);
  // The size asked for when a live block was allocated; 0 for any other address.
  static std::size_t blockSize(const void* block);
  // Frees of a block that the probe never handed out, or handed out and already took back.
  static std::int64_t foreignFrees();

  // The next `successes` allocations succeed, every later one fails, until
  // failNever(). failAfter(0) fails the very next allocation.
  static void failAfter(std::int64_t successes);
  static void failNever();
};

}  // namespace zu::testing
