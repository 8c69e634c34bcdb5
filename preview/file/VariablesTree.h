#pragma once

#include <rapidjson/document.h>

#include <QByteArray>
#include <QString>

#include "preview/file/VariablesDocument.h"

namespace zu::preview {

// The JSON text of a variables document. Written into the tree of the file
// it was read from, it keeps that file's order of keys: a value that reads
// the same stays as it is, a changed one is put in its place, a member no
// longer held is taken out and a new one goes at the end, so that a diff of
// the file shows the settings that changed. Non-finite doubles, which JSON
// cannot hold, are written as {"double": "nan"}, {"double": "inf"} and
// {"double": "-inf"}.
class VariablesTree {
 public:
  // In the order a new file is written in.
  static QByteArray fresh(const VariablesDocument& document);
  // tree is the file's own, as it was read into read.
  static QByteArray patched(rapidjson::Document& tree, const VariablesDocument& read,
                            const VariablesDocument& wanted);
  static const char* const kDoubleKey;
  // A JSON string of the tree as text.
  static QString textOf(const rapidjson::Value& text);
};

}  // namespace zu::preview
