#pragma once

#include <cstdint>

namespace zu::bench {

// Counts the heap allocations of the calling thread: every successful malloc,
// calloc, realloc and aligned allocation, whoever makes it (operator new, Qt's
// containers, the loaded module). The executable that links this replaces the
// malloc family for the whole process, so it must export its symbols.
//
// Allocations made while a HostScope is alive on the thread are counted apart:
// they are the host's, not those of the code under measurement.
std::int64_t heapAllocations() noexcept;
std::int64_t hostHeapAllocations() noexcept;
bool inHostScope() noexcept;

class HostScope {
 public:
  HostScope() noexcept;
  ~HostScope();
  HostScope(const HostScope&) = delete;
  HostScope& operator=(const HostScope&) = delete;
};

}  // namespace zu::bench
