#include "preview/text/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace zu::preview {

std::optional<double> NumberText::toDouble(const std::string& spelled) {
  double value = 0;
  const char* const first = spelled.data();
  const char* const last = first + spelled.size();
  const std::from_chars_result result = std::from_chars(first, last, value);
  if (result.ec == std::errc() && result.ptr == last) {
    return value;
  }
  if (result.ec == std::errc::result_out_of_range && belowOne(spelled)) {
    return spelled.front() == '-' ? -0.0 : 0.0;
  }
  return std::nullopt;
}

bool NumberText::belowOne(const std::string& spelled) {
  // The place of the first digit that is not 0, counted from the decimal
  // point, plus the exponent: the power of ten of the leading digit.
  long long places = 0;
  bool pastPoint = false;
  bool leading = true;
  std::size_t index = spelled.front() == '-' ? 1 : 0;
  for (; index < spelled.size() && spelled[index] != 'e' && spelled[index] != 'E'; ++index) {
    const char character = spelled[index];
    if (character == '.') {
      pastPoint = true;
    } else if (leading && character == '0') {
      places -= pastPoint ? 1 : 0;
    } else if (leading) {
      leading = false;
      places -= pastPoint ? 1 : 0;
    } else {
      places += pastPoint ? 0 : 1;
    }
  }
  if (index < spelled.size()) {
    // Held within a range that decides alone and cannot overflow the sum.
    constexpr long long kDeciding = 1'000'000'000'000;
    const long long exponent = std::strtoll(spelled.c_str() + index + 1, nullptr, 10);
    places += std::clamp(exponent, -kDeciding, kDeciding);
  }
  return places < 0;
}

}  // namespace zu::preview
