#pragma once

#include <QByteArray>
#include <QString>

#include "preview/file/FileAccess.h"
#include "preview/file/VariablesDocument.h"

namespace zu::preview {

// The variables file as JSON. Reading checks the whole shape and raises
// PreviewError naming the file and the place: the offset of a syntax error, or
// the path of the wrong value (such as variables[2].properties), a key named
// twice among them. Writing keeps the order of keys of the text the document
// was read from (see VariablesTree).
class VariablesFile {
 public:
  // The largest file read, checked before a byte of it is read.
  static constexpr qint64 kSizeLimit = FileAccess::kSizeLimit;

  // Only a regular file (or a link to one) of at most kSizeLimit bytes.
  static VariablesDocument read(const QString& path);
  // origin names the text in messages.
  static VariablesDocument parse(const QByteArray& json, const QString& origin);
  static QByteArray toJson(const VariablesDocument& document);
  // Leaves a file that holds the document already as it is, bytes and time.
  // Otherwise atomic: the old file stays whole until the new one is complete,
  // and the new one keeps its mode and owner (see FileAccess::replace).
  static void write(const VariablesDocument& document, const QString& path);
};

}  // namespace zu::preview
