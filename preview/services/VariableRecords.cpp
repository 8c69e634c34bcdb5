/*
 * Carries a variable between the record read from the file and the property set a page works on.
 * Group names cross between QString and 8-bit strings, the data type between name and handle
 * through the table given, and the values are copied as they stand.
 */
#include "preview/services/VariableRecords.h"

#include "preview/text/HostText.h"

namespace zu::preview {

std::unique_ptr<PreviewPropertySet> VariableRecords::toSet(const VariableRecord& variable,
                                                           const DataTypeTable& types) {
  std::vector<std::string> groups;
  for (const QString& group : variable.groups) {
    groups.push_back(toEightBit(group));
  }
  const variable::TypeHandle type =
      types.handleOf(variable.dataType).value_or(variable::TypeHandle{0});
  return std::make_unique<PreviewPropertySet>(type, std::move(groups), variable.properties);
}

VariableRecord VariableRecords::toRecord(const QString& name, const PreviewPropertySet& set,
                                         const DataTypeTable& types) {
  VariableRecord record;
  record.name = name;
  const DataTypeInfo* type = types.find(set.typeHandle());
  // Handle 0, which toSet() gives for a name the table lacks, finds no type here and becomes an
  // empty name.
  record.dataType = type != nullptr ? type->name : QString();
  for (const std::string& group : set.groups()) {
    record.groups << fromEightBit(group);
  }
  record.properties = set.values();
  return record;
}

std::unique_ptr<PreviewPropertySet> VariableRecords::copyOf(const PreviewPropertySet& set) {
  return std::make_unique<PreviewPropertySet>(set.typeHandle(), set.groups(), set.values());
}

}  // namespace zu::preview
