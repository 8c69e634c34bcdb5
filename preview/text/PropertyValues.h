#pragma once

#include <map>
#include <string>
#include <variant>

namespace zu::preview {

// A variable's property values as the file holds them: typed values by their
// 8-bit names.
using PropertyValue = std::variant<bool, double, std::string>;
using PropertyValues = std::map<std::string, PropertyValue>;

}  // namespace zu::preview
