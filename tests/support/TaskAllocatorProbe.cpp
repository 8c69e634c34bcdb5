/*
 * Implements the task allocator's two C functions on malloc and free and records each block handed
 * out. Allocation and release update one shared ProbeState under its mutex, and the
 * TaskAllocatorProbe queries read that state under the same lock. The budget set through failAfter
 * is checked before each allocation, so a test can make a chosen call return null.
 */
#include "tests/support/TaskAllocatorProbe.h"

#include <cstdlib>
#include <mutex>
#include <unordered_map>

#include "platform/TaskAllocator.h"

namespace {

// Refcount stress tests free from several threads at once.
struct ProbeState {
  std::mutex mutex;
  std::unordered_map<const void*, std::size_t> live;  // block -> size asked for
  std::int64_t allocations = 0;
  std::int64_t foreignFrees = 0;
  std::int64_t successesLeft = -1;  // negative: never fail
};

ProbeState& state() {
  static ProbeState* probe = new ProbeState();  // never destroyed: frees may come at exit
  return *probe;
}

}  // namespace

extern "C" void* CoTaskMemAlloc(std::size_t size) {
  ProbeState& probe = state();
  std::lock_guard<std::mutex> lock(probe.mutex);
  if (probe.successesLeft == 0) {
    return nullptr;
  }
  // A request for 0 bytes still gets a block of its own, recorded with size 0.
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) {
    return nullptr;
  }
  // After failAfter(2) the count goes 2, 1, 0 and the third call returns null; -1 stays as it is.
  if (probe.successesLeft > 0) {
    --probe.successesLeft;
  }
  ++probe.allocations;
  probe.live.emplace(block, size);
  return block;
}

extern "C" void CoTaskMemFree(void* block) {
  ProbeState& probe = state();
  {
    std::lock_guard<std::mutex> lock(probe.mutex);
    // Null is not in the map either, so freeing null counts as foreign.
    if (probe.live.erase(block) == 0) {
      ++probe.foreignFrees;
      return;  // not ours: leave it alone rather than corrupt the heap
    }
  }
  // The entry is gone before malloc can hand the address out again, so emplace never meets a stale
  // one.
  std::free(block);
}

namespace zu::testing {

std::int64_t TaskAllocatorProbe::liveBlocks() {
  std::lock_guard<std::mutex> lock(state().mutex);
  return static_cast<std::int64_t>(state().live.size());
}

std::int64_t TaskAllocatorProbe::allocations() {
  std::lock_guard<std::mutex> lock(state().mutex);
  return state().allocations;
}

bool TaskAllocatorProbe::isLive(const void* block) {
  std::lock_guard<std::mutex> lock(state().mutex);
  return state().live.count(block) != 0;
}

std::size_t TaskAllocatorProbe::blockSize(const void* block) {
  std::lock_guard<std::mutex> lock(state().mutex);
  const auto found = state().live.find(block);
  return found != state().live.end() ? found->second : 0;
}

std::int64_t TaskAllocatorProbe::foreignFrees() {
  std::lock_guard<std::mutex> lock(state().mutex);
  return state().foreignFrees;
}

void TaskAllocatorProbe::failAfter(std::int64_t successes) {
  std::lock_guard<std::mutex> lock(state().mutex);
  state().successesLeft = successes;
}

void TaskAllocatorProbe::failNever() { failAfter(-1); }

}  // namespace zu::testing
