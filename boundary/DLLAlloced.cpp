/*
 * Pairs CoTaskMemAlloc with CoTaskMemFree and turns a null result into an exception, so callers
 * need no null check.
 */
#include "boundary/DLLAlloced.h"

#include "boundary/BadAllocation.h"
#include "platform/TaskAllocator.h"

namespace zu::tarn {

void* DLLAlloced::operator new(std::size_t size) {
  void* block = CoTaskMemAlloc(size);
  if (block == nullptr) {
    throw BadAllocation();
  }
  return block;
}

void DLLAlloced::operator delete(void* block) noexcept {
  if (block != nullptr) {
    CoTaskMemFree(block);
  }
}

}  // namespace zu::tarn
