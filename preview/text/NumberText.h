#pragma once

#include <optional>
#include <string>

namespace zu::preview {

// A JSON number's spelling as a double, correctly rounded. A number too small
// for a double rounds to zero (of its sign) like any other; one beyond the
// largest double has no value.
class NumberText {
 public:
  // spelled is a JSON number, as the reader checked it.
  static std::optional<double> toDouble(const std::string& spelled);

 private:
  // Whether the number's size is below 1, which tells an underflow from an
  // overflow where the conversion reports only that one of them happened.
  static bool belowOne(const std::string& spelled);
};

}  // namespace zu::preview
