#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

#include "preview/disk/FileState.h"

#include "tests/preview/support/VariablesDocument.h"

namespace zu::testing {

// A variables file read whole into a document, for tests that build or
// compare files by their settings. Reading checks the whole shape as the
// preview's reader does. A document read from a text is written back as the
// preview's save writes each variable (VariablesText): only what changed, in
// the text's own layout; one without a text, or whose data types,
// enumerations or list of variables are no longer the text's, in the plain
// layout of VariablesTree.
class VariablesFile {
 public:
  // seen, where given, gets the state of the file read.
  static VariablesDocument read(const QString& path, preview::FileState* seen = nullptr);
  // origin names the text in messages.
  static VariablesDocument parse(const QByteArray& json, const QString& origin);
  static QByteArray toJson(const VariablesDocument& document);
  // The document's text, as an OutputFile's write asks for it.
  static std::function<std::optional<QByteArray>()> textOf(VariablesDocument document);
  // Whether json reads as the document, the source aside.
  static bool readsAs(const QByteArray& json, const VariablesDocument& document);
};

}  // namespace zu::testing
