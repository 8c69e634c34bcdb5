#pragma once

// The process-wide task allocator. A block from it may be freed by any module
// of the process, which is what lets the host and the module hand each other
// strings, lists and the page itself. On Windows these are the system's own;
// elsewhere the small taskalloc library provides them, and a host process (or a
// test) may define them itself so that every module shares its allocator.
#if defined(_WIN32)
#include <objbase.h>
#else
#include <cstddef>

#define ZU_TASK_ALLOCATOR_API __attribute__((visibility("default")))

extern "C" {
ZU_TASK_ALLOCATOR_API void* CoTaskMemAlloc(std::size_t size);
ZU_TASK_ALLOCATOR_API void CoTaskMemFree(void* block);
}
#endif
