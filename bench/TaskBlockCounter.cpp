#include "bench/TaskBlockCounter.h"

#include <cstdlib>

#include "bench/HeapCounter.h"
#include "platform/TaskAllocator.h"

namespace {

thread_local std::int64_t ownBlocks = 0;
thread_local std::int64_t hostBlocks = 0;

}  // namespace

// The blocks come straight from glibc's allocator so that a task block is not
// also counted as a heap allocation.
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void __libc_free(void* block);

extern "C" void* CoTaskMemAlloc(std::size_t size) {
  void* block = __libc_malloc(size == 0 ? 1 : size);
  if (block != nullptr) {
    ++(zu::bench::inHostScope() ? hostBlocks : ownBlocks);
  }
  return block;
}

extern "C" void CoTaskMemFree(void* block) { __libc_free(block); }

namespace zu::bench {

std::int64_t taskBlocks() noexcept { return ownBlocks; }

std::int64_t hostTaskBlocks() noexcept { return hostBlocks; }

}  // namespace zu::bench
