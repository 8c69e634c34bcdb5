#pragma once

#include <functional>
#include <map>
#include <string>
#include <variant>

namespace zu::preview {

// A variable's property values as the file holds them: typed values by their
// 8-bit names, found by any spelling of a name without a copy of it made.
using PropertyValue = std::variant<bool, double, std::string>;
using PropertyValues = std::map<std::string, PropertyValue, std::less<>>;

}  // namespace zu::preview
