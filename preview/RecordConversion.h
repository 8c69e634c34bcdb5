#pragma once

#include <memory>

#include "preview/DataTypeTable.h"
#include "preview/PreviewPropertySet.h"
#include "preview/VariablesDocument.h"

namespace zu::preview {

// A variable of the file as the property set a page edits, and back.
class RecordConversion {
 public:
  // A data type the table does not name gets handle 0.
  static std::unique_ptr<PreviewPropertySet> makeSet(const VariableRecord& variable,
                                                     const DataTypeTable& types);
  static VariableRecord recordOf(const QString& name, const PreviewPropertySet& set,
                                 const DataTypeTable& types);
  // Another set with the same data type, groups and values.
  static std::unique_ptr<PreviewPropertySet> copyOf(const PreviewPropertySet& set);
};

}  // namespace zu::preview
