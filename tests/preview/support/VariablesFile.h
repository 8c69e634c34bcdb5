#pragma once

#include <QByteArray>
#include <QString>

#include "tests/preview/support/VariablesDocument.h"

namespace zu::testing {

// A variables file read whole into a document, for tests that build or
// compare files by their settings. Reading checks the whole shape as the
// preview's reader does. A document read from a text is written back as the
// preview's save writes each variable (VariablesText): only what changed, in
// the text's own layout; one without a text in the plain layout of
// VariablesTree.
class VariablesFile {
 public:
  static VariablesDocument read(const QString& path);
  // origin names the text in messages.
  static VariablesDocument parse(const QByteArray& json, const QString& origin);
  static QByteArray toJson(const VariablesDocument& document);
  // Whether json reads as the document, the source aside.
  static bool readsAs(const QByteArray& json, const VariablesDocument& document);
};

}  // namespace zu::testing
