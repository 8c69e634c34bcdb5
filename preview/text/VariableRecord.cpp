/*
 * Compares records by value, with a rule of its own for doubles that every property comparison
 * goes through. Groups are compared in order, so the same groups in another order make a different
 * record.
 */
#include "preview/text/VariableRecord.h"

#include <algorithm>
#include <cmath>

namespace zu::preview {

namespace {

bool sameEntry(const PropertyValues::value_type& one, const PropertyValues::value_type& other) {
  return one.first == other.first && VariableRecord::sameValue(one.second, other.second);
}

}  // namespace

bool VariableRecord::sameAs(const VariableRecord& other) const {
  return name == other.name && dataType == other.dataType && groups == other.groups &&
         sameValues(properties, other.properties);
}

bool VariableRecord::sameValues(const PropertyValues& one, const PropertyValues& other) {
  // Both maps are sorted by name, so equal ones match pair by pair; maps of different sizes are
  // never equal.
  return std::equal(one.begin(), one.end(), other.begin(), other.end(), sameEntry);
}

bool VariableRecord::sameValue(const PropertyValue& one, const PropertyValue& other) {
  const double* number = std::get_if<double>(&one);
  const double* otherNumber = std::get_if<double>(&other);
  if (number != nullptr && otherNumber != nullptr) {
    return (std::isnan(*number) && std::isnan(*otherNumber)) ||
           (*number == *otherNumber && std::signbit(*number) == std::signbit(*otherNumber));
  }
  // Values of different types differ, as true and 1.0 do.
  return one == other;
}

}  // namespace zu::preview
