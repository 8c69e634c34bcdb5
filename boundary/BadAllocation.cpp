/*
 * Returns a literal, so reporting the failure itself needs no memory.
 */
#include "boundary/BadAllocation.h"

namespace zu::tarn {

const char* BadAllocation::what() const noexcept { return "bad allocation"; }

}  // namespace zu::tarn
