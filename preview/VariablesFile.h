#pragma once

#include <QByteArray>
#include <QString>

#include "preview/VariablesDocument.h"

namespace zu::preview {

// The variables file as JSON. Reading checks the whole shape and raises
// PreviewError naming the file and the place: the offset of a syntax error, or
// the path of the wrong value (such as variables[2].properties). Non-finite
// doubles, which JSON cannot hold, are written as {"double": "nan"},
// {"double": "inf"} and {"double": "-inf"}.
class VariablesFile {
 public:
  static VariablesDocument read(const QString& path);
  // origin names the text in messages.
  static VariablesDocument parse(const QByteArray& json, const QString& origin);
  static QByteArray toJson(const VariablesDocument& document);
  // Atomic: the old file stays whole until the new one is complete.
  static void write(const VariablesDocument& document, const QString& path);
};

}  // namespace zu::preview
