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

  // Only a regular file (or a link to one) of at most kSizeLimit bytes. seen,
  // where given, gets the state of the file read (see FileAccess::readRegular).
  static VariablesDocument read(const QString& path, FileState* seen = nullptr);
  // origin names the text in messages.
  static VariablesDocument parse(const QByteArray& json, const QString& origin);
  static QByteArray toJson(const VariablesDocument& document);
  // Whether the file at path holds the document already: a save that would
  // change nothing leaves it as it is, bytes and time (see OutputFile, which
  // puts the bytes of toJson in place).
  static bool holds(const QString& path, const VariablesDocument& document);
};

}  // namespace zu::preview
