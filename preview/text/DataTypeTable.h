#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "host/TypeHandle.h"

namespace zu::preview {

// How the host classifies one data type.
struct DataTypeInfo {
  QString name;
  int kind = 0;
  bool customOnly = false;
};

// The data types the preview knows, in file order. A type's handle is its
// place in the table plus one, so that handle 0 names no type.
class DataTypeTable {
 public:
  DataTypeTable() = default;
  explicit DataTypeTable(std::vector<DataTypeInfo> types) : types(std::move(types)) {}

  const std::vector<DataTypeInfo>& all() const { return types; }
  // The same types, named and classified alike, in the same order.
  bool sameAs(const std::vector<DataTypeInfo>& other) const;
  std::optional<variable::TypeHandle> handleOf(const QString& name) const;
  // Null for a handle that names no type of the table.
  const DataTypeInfo* find(variable::TypeHandle handle) const;

 private:
  std::vector<DataTypeInfo> types;
};

}  // namespace zu::preview
