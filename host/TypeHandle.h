#pragma once

#include <cstdint>

namespace zu::variable {

// An opaque 32-bit value naming a data type; only the host knows what it means.
enum class TypeHandle : std::uint32_t {};

}  // namespace zu::variable
