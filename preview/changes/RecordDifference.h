#pragma once

#include <vector>

#include "preview/changes/PropertyChange.h"
#include "preview/text/VariableRecord.h"

namespace zu::preview {

// What writing one variable would change: its data type, the groups it gains
// or loses, then its properties by name. Two values are the same when they
// read the same (ValueText), so a NaN saved over a NaN is no change and 0 over
// -0 is one.
class RecordDifference {
 public:
  static std::vector<PropertyChange> between(const VariableRecord& stored,
                                             const VariableRecord& written);
  // The same, with each change that a save right after load (atLoad) already
  // made marked as the page's own.
  static std::vector<PropertyChange> between(const VariableRecord& stored,
                                             const VariableRecord& atLoad,
                                             const VariableRecord& written);
};

}  // namespace zu::preview
