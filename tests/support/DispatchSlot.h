#pragma once

#include <cstddef>
#include <cstring>

namespace zu::testing {

// The place of a virtual operation in its class's dispatch table, read from the
// Itanium C++ ABI's form of a pointer to a virtual member: one more than the
// byte offset of its slot. -1 for a pointer to an operation that is not virtual.
template <typename Member>
std::ptrdiff_t dispatchSlot(Member member) {
  struct ItaniumMemberPointer {
    std::ptrdiff_t pointer;
    std::ptrdiff_t adjustment;
  };
  static_assert(sizeof(Member) == sizeof(ItaniumMemberPointer), "Itanium ABI member pointer");
  ItaniumMemberPointer representation;
  std::memcpy(&representation, &member, sizeof representation);
  if (representation.pointer % 2 != 1) {
    return -1;
  }
  return (representation.pointer - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
}

}  // namespace zu::testing
