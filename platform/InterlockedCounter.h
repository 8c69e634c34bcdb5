#pragma once

#include <cstdint>

#if defined(_WIN32)
#include <windows.h>
#else
#include <atomic>
#endif

namespace zu::tarn {

// A 32-bit signed count changed only by atomic steps of one, each yielding the
// value after the change.
class InterlockedCounter {
 public:
  explicit InterlockedCounter(std::int32_t initial) noexcept : value(initial) {}
  InterlockedCounter(const InterlockedCounter&) = delete;
  InterlockedCounter& operator=(const InterlockedCounter&) = delete;

#if defined(_WIN32)
  std::int32_t increment() noexcept { return InterlockedIncrement(&value); }
  std::int32_t decrement() noexcept { return InterlockedDecrement(&value); }

 private:
  static_assert(sizeof(LONG) == sizeof(std::int32_t), "LONG is 32 bits on Windows");
  volatile LONG value;
#else
  std::int32_t increment() noexcept { return value.fetch_add(1) + 1; }
  std::int32_t decrement() noexcept { return value.fetch_sub(1) - 1; }

 private:
  std::atomic<std::int32_t> value;
#endif
};

}  // namespace zu::tarn
