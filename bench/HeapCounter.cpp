/*
 * Puts counting versions of the malloc family in front of glibc's allocator. Requests that return
 * a block pass through one helper, which adds to one of two counters of the calling thread,
 * depending on whether a host scope is open there. The counters only grow, so a caller reads them
 * before and after an operation and subtracts.
 */
#include "bench/HeapCounter.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>

// glibc's own allocator under its internal names; the replacements below count
// and then hand every request to it unchanged.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);
void __libc_free(void* block);
}

namespace {

// Plain thread-locals of the executable: reading them never allocates, so they
// are safe inside malloc itself.
thread_local std::int64_t ownAllocations = 0;
thread_local std::int64_t hostAllocations = 0;
// A depth instead of a flag lets scopes nest: when an inner one closes, 2 drops to 1 and
// allocations still count as the host's.
thread_local int hostDepth = 0;

void* counted(void* block) noexcept {
  // A null result is a failed request, or a realloc to size zero that freed the block, and neither
  // adds to a counter.
  if (block != nullptr) {
    ++(hostDepth > 0 ? hostAllocations : ownAllocations);
  }
  return block;
}

}  // namespace

// Default visibility keeps these names exportable even in a build that hides symbols, so that
// calls from shared libraries can bind to them.
#define ZU_REPLACEMENT extern "C" __attribute__((visibility("default")))

ZU_REPLACEMENT void* malloc(std::size_t size) noexcept { return counted(__libc_malloc(size)); }

ZU_REPLACEMENT void* calloc(std::size_t count, std::size_t size) noexcept {
  return counted(__libc_calloc(count, size));
}

ZU_REPLACEMENT void* realloc(void* block, std::size_t size) noexcept {
  // Counts one for each successful call, even if the block is resized in place.
  return counted(__libc_realloc(block, size));
}

// Frees are not subtracted: the counters tell how many requests were made, not how many blocks are
// live.
ZU_REPLACEMENT void free(void* block) noexcept { __libc_free(block); }

ZU_REPLACEMENT void* memalign(std::size_t alignment, std::size_t size) noexcept {
  return counted(__libc_memalign(alignment, size));
}

ZU_REPLACEMENT void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
  return counted(__libc_memalign(alignment, size));
}

ZU_REPLACEMENT int posix_memalign(void** result, std::size_t alignment, std::size_t size) noexcept {
  // A power of two shares no bit with the number below it: 16 & 15 is 0 and passes, 24 & 23 is 16
  // and is refused. Errors go back as the return value, with the result pointer left untouched.
  if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) {
    return EINVAL;
  }
  void* block = counted(__libc_memalign(alignment, size));
  if (block == nullptr) {
    return ENOMEM;
  }
  *result = block;
  return 0;
}

ZU_REPLACEMENT void* valloc(std::size_t size) noexcept { return counted(__libc_valloc(size)); }

ZU_REPLACEMENT void* pvalloc(std::size_t size) noexcept { return counted(__libc_pvalloc(size)); }

namespace zu::bench {

std::int64_t heapAllocations() noexcept { return ownAllocations; }

std::int64_t hostHeapAllocations() noexcept { return hostAllocations; }

bool inHostScope() noexcept { return hostDepth > 0; }

// The depth is thread-local, so a scope must end on the thread that began it.
HostScope::HostScope() noexcept { ++hostDepth; }

HostScope::~HostScope() { --hostDepth; }

}  // namespace zu::bench
