#pragma once

#include <cstddef>

namespace zu::tarn {

// Storage from the task allocator, for objects and blocks that either module may
// free: the page itself (through the class-level operators) and the storage of
// the strings and lists that cross the module boundary.
struct DLLAlloced {
  // Raises BadAllocation when the task allocator has no memory.
  static void* operator new(std::size_t size);
  // A null block does nothing.
  static void operator delete(void* block) noexcept;
};

}  // namespace zu::tarn
