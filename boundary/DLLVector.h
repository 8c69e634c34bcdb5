#pragma once

#include <cstddef>
#include <memory>
#include <new>

#include "boundary/DLLAlloced.h"

namespace zu::tarn {

// A list laid out as three pointers into one block from the task allocator, so
// that either module can walk it from begin to end. All three are null until the
// first element arrives; [begin, end) is constructed, [end, capacityEnd) is raw.
template <typename T>
class DLLVector {
 public:
  DLLVector() noexcept = default;
  DLLVector(const DLLVector&) = delete;
  DLLVector& operator=(const DLLVector&) = delete;

  ~DLLVector() {
    std::destroy(begin, end);
    DLLAlloced::operator delete(begin);
  }

  std::size_t size() const noexcept { return static_cast<std::size_t>(end - begin); }

  // Strong guarantee: when a copy or an allocation fails, the list is unchanged.
  // The old elements go only after value is copied, so value may be one of them.
  void push_back(const T& value) {
    if (end != capacityEnd) {
      ::new (static_cast<void*>(end)) T(value);
      ++end;
    } else {
      grow(value);
    }
  }

  T* begin = nullptr;
  T* end = nullptr;
  T* capacityEnd = nullptr;

 private:
  // Capacities run 1, 3, 7, 15, 31, ...
  void grow(const T& value) {
    const std::size_t capacity = 2 * static_cast<std::size_t>(capacityEnd - begin) + 1;
    T* block = static_cast<T*>(DLLAlloced::operator new(capacity * sizeof(T)));
    T* last = block;
    try {
      last = std::uninitialized_copy(begin, end, block);
      ::new (static_cast<void*>(last)) T(value);
      ++last;
    } catch (...) {
      std::destroy(block, last);
      DLLAlloced::operator delete(block);
      throw;
    }
    T* oldBegin = begin;
    T* oldEnd = end;
    begin = block;
    end = last;
    capacityEnd = block + capacity;
    std::destroy(oldBegin, oldEnd);
    DLLAlloced::operator delete(oldBegin);
  }
};

}  // namespace zu::tarn
