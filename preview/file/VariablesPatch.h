#pragma once

#include <QByteArray>
#include <optional>

#include "preview/file/JsonNode.h"
#include "preview/file/SourceEdits.h"
#include "preview/file/VariablesDocument.h"

namespace zu::preview {

// A document written into the text it was read from: only the values that
// changed are written anew, a member the document adds goes at the end of its
// object in the layout of its siblings, and a member it no longer holds leaves
// with its separator (and its line, when it stood on one of its own). Every
// other byte is copied as it stands, so a diff of the file shows the settings
// that changed and nothing else.
class VariablesPatch {
 public:
  // Null when the document has no source, or its data types, enumerations or
  // list of variables are not the source's: then there is no text to keep.
  static std::optional<QByteArray> apply(const VariablesDocument& wanted);
  // The edits that write now over was, the variable that source holds at
  // node, each within the variable's text.
  static void edit(const QByteArray& source, const JsonNode& node, const VariableRecord& was,
                   const VariableRecord& now, SourceEdits& edits);
};

}  // namespace zu::preview
