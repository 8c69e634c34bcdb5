#pragma once

#include <QByteArray>

#include "preview/text/JsonNode.h"
#include "preview/text/SourceEdits.h"
#include "preview/text/VariableRecord.h"

namespace zu::preview {

// A variable written into the text it was read from: only the values that
// changed are written anew, a member the variable gains goes at the end of its
// object in the layout of its siblings, and a member it no longer holds leaves
// with its separator (and its line, when it stood on one of its own). Every
// other byte is copied as it stands, so a diff of the file shows the settings
// that changed and nothing else.
class VariablesPatch {
 public:
  // The edits that write now over was, the variable that source holds at
  // node, each within the variable's text.
  static void edit(const QByteArray& source, const JsonNode& node, const VariableRecord& was,
                   const VariableRecord& now, SourceEdits& edits);
};

}  // namespace zu::preview
