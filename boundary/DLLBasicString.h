#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "boundary/DLLAlloced.h"

namespace zu::tarn {

// A zero-terminated text in one block of its own from the task allocator, laid
// out as three pointers so that the host can read it and replace it in place.
// Invariants from construction to destruction: begin holds exactly the text and
// a terminating zero, end points at that zero, capacityEnd equals end.
template <typename Unit>
class DLLBasicString {
 public:
  DLLBasicString() : DLLBasicString(nullptr) {}
  // Null makes the empty string.
  DLLBasicString(const Unit* text) : DLLBasicString(text, text ? Traits::length(text) : 0) {}
  DLLBasicString(const Unit* text, std::size_t length) { adopt(text, length); }
  // The length comes from the source's fields, not from its terminator.
  DLLBasicString(const DLLBasicString& other) : DLLBasicString(other.begin, other.length()) {}

  DLLBasicString& operator=(const DLLBasicString& other) {
    DLLBasicString copy(other);
    std::swap(begin, copy.begin);
    std::swap(end, copy.end);
    std::swap(capacityEnd, copy.capacityEnd);
    return *this;
  }

  ~DLLBasicString() {
    DLLAlloced::operator delete(begin);
    begin = nullptr;
  }

  const Unit* c_str() const noexcept { return begin; }
  std::size_t length() const noexcept { return static_cast<std::size_t>(end - begin); }

  Unit* begin;
  Unit* end;
  Unit* capacityEnd;

 private:
  using Traits = std::char_traits<Unit>;

  void adopt(const Unit* text, std::size_t length) {
    begin = static_cast<Unit*>(DLLAlloced::operator new((length + 1) * sizeof(Unit)));
    end = capacityEnd = begin + length;
    if (length != 0) {
      Traits::copy(begin, text, length);
    }
    *end = Unit();
  }
};

}  // namespace zu::tarn
