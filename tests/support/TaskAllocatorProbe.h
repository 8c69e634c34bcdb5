#pragma once

#include <cstddef>
#include <cstdint>

namespace zu::testing {

// The test executable's view of the task allocator: it counts the blocks of
// every module of the process (the module under test included) and can be told
// to fail. On Linux it defines CoTaskMemAlloc and CoTaskMemFree, exported so
// that every module allocates through it; on Windows it watches the system's
// own allocator through a malloc spy.
class TaskAllocatorProbe {
 public:
  // Blocks handed out and not yet freed.
  static std::int64_t liveBlocks();
  // Successful allocations since the process started.
  static std::int64_t allocations();
  static bool isLive(const void* block);
  // The size asked for when a live block was allocated; 0 for any other address.
  static std::size_t blockSize(const void* block);
  // Frees of a block that the probe never handed out, or handed out and already
  // took back. On Windows the system does not show the probe a free of null.
  static std::int64_t foreignFrees();

  // The next `successes` allocations succeed, every later one fails, until
  // failNever(). failAfter(0) fails the very next allocation.
  static void failAfter(std::int64_t successes);
  static void failNever();
};

}  // namespace zu::testing
