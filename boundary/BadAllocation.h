#pragma once

#include <new>

namespace zu::tarn {

// What the task allocator's failure raises: a std::bad_alloc whose message is
// "bad allocation" on every platform, whatever the standard library says.
class BadAllocation : public std::bad_alloc {
 public:
  const char* what() const noexcept override;
};

}  // namespace zu::tarn
