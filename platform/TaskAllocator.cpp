#include "platform/TaskAllocator.h"

#include <cstdlib>

// Like the Windows allocator, a request for zero bytes still yields a block of
// its own, so that null always means "no memory".
void* CoTaskMemAlloc(std::size_t size) { return std::malloc(size == 0 ? 1 : size); }

void CoTaskMemFree(void* block) { std::free(block); }
