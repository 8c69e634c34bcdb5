#pragma once

#include <cstdint>

namespace zu::bench {

// Counts the blocks the calling thread takes from the task allocator. The
// executable that links this defines CoTaskMemAlloc and CoTaskMemFree for the
// whole process, the loaded module included. Blocks taken inside a HostScope
// are the host's and counted apart.
std::int64_t taskBlocks() noexcept;
std::int64_t hostTaskBlocks() noexcept;

}  // namespace zu::bench
