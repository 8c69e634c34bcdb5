/*
 * Finds data types by name or by handle in one vector, a handle being the index plus one. A handle
 * therefore means the same type only in a table with the same order.
 */
#include "preview/text/DataTypeTable.h"

#include <algorithm>
#include <cstdint>

namespace zu::preview {

std::optional<variable::TypeHandle> DataTypeTable::handleOf(const QString& name) const {
  for (std::size_t index = 0; index < types.size(); ++index) {
    // The first entry of a name wins; one at index 2 gets handle 3.
    if (types[index].name == name) {
      return variable::TypeHandle{static_cast<std::uint32_t>(index + 1)};
    }
  }
  return std::nullopt;
}

bool DataTypeTable::sameAs(const std::vector<DataTypeInfo>& other) const {
  return std::equal(types.begin(), types.end(), other.begin(), other.end(),
                    [](const DataTypeInfo& one, const DataTypeInfo& another) {
                      return one.name == another.name && one.kind == another.kind &&
                             one.customOnly == another.customOnly;
                    });
}

const DataTypeInfo* DataTypeTable::find(variable::TypeHandle handle) const {
  const auto place = static_cast<std::uint32_t>(handle);
  // Zero is turned away before the subtraction, which would wrap around.
  if (place == 0 || place > types.size()) {
    return nullptr;
  }
  return &types[place - 1];
}

}  // namespace zu::preview
