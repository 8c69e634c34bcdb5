#pragma once

#include <QString>
#include <memory>

#include "preview/services/PreviewPropertySet.h"
#include "preview/text/DataTypeTable.h"
#include "preview/text/VariableRecord.h"

namespace zu::preview {

// A variable of the file and the property set its page works on, both ways.
class VariableRecords {
 public:
  // The group of the page; whether a variable holds it is the enabled flag
  // that its page's save gets.
  static constexpr const char* kLoggingGroup = "Logging";

  // A data type the table does not name gets the handle 0, which names none.
  static std::unique_ptr<PreviewPropertySet> toSet(const VariableRecord& variable,
                                                   const DataTypeTable& types);
  static VariableRecord toRecord(const QString& name, const PreviewPropertySet& set,
                                 const DataTypeTable& types);
  // Another set with the same data type, groups and values.
  static std::unique_ptr<PreviewPropertySet> copyOf(const PreviewPropertySet& set);
};

}  // namespace zu::preview
