#pragma once

#include <QStringList>

#include "preview/text/VariableRecord.h"

namespace zu::preview {

// One variable's changes carried onto another version of it: the variable as
// the preview read it (base), as its changes leave it (mine), and as the file
// holds it now (theirs). The merge is theirs with each setting the changes
// made set as they made it: the data type, the groups, and each property on
// its own. A setting both changed, each to another value, is a conflict; the
// merge holds mine there, so that it stays to be written.
struct VariableMerge {
  VariableRecord merged;
  // The settings in conflict: "data type", "groups" or a property's name.
  QStringList conflicts;

  static VariableMerge of(const VariableRecord& base, const VariableRecord& mine,
                          const VariableRecord& theirs);
};

}  // namespace zu::preview
