#pragma once

#include <vector>

#include "preview/changes/ChangeTracker.h"
#include "preview/changes/PropertyChange.h"
#include "preview/module/PageSlot.h"
#include "preview/text/DataTypeTable.h"
#include "preview/text/VariableRecord.h"

namespace zu::preview {

// One pending change of a variable taken back, the others kept: its subject
// (a property, the data type or a group) back as the variable stores it.
class ChangeRevert {
 public:
  // What is to be written of a variable whose page is not on show. A group
  // comes back with its values as stored, which went with it.
  static VariableRecord inRecord(const VariableRecord& written, const VariableRecord& stored,
                                 const PropertyChange& change);
  // Of the changes, those that the reverted record still makes, as they were told.
  static std::vector<PropertyChange> left(const std::vector<PropertyChange>& changes,
                                          const VariableRecord& stored,
                                          const VariableRecord& reverted);
  // The page on show loaded from what its editors hold now with the property
  // put back, or switched back to the stored data type, as the user would
  // put it back by hand; the tracker updated after.
  static void inPage(PageSlot& slot, ChangeTracker& tracker, const DataTypeTable& types,
                     const VariableRecord& stored, const PropertyChange& change, bool enabled);

 private:
  static bool isDataType(const PropertyChange& change);
};

}  // namespace zu::preview
