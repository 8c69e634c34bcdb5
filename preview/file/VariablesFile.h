#pragma once

#include <QByteArray>
#include <QString>

#include "preview/file/FileAccess.h"
#include "preview/file/VariablesDocument.h"

namespace zu::preview {

// The variables file as JSON. Reading checks the whole shape (see
// VariablesReader). Writing keeps the text the document was read from and
// changes only what changed in it (see VariablesPatch); a document without
// such a text is written in the plain layout of VariablesTree.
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
  // Otherwise commits the document's text (see commit).
  static void write(const VariablesDocument& document, const QString& path);
  // Replaces the file at path with bytes, once they read back as meant;
  // otherwise raises PreviewError and leaves the file as it is. Atomic: the
  // old file stays whole until the new one is complete, and the new one keeps
  // its mode and owner (see FileAccess::replace).
  static void commit(const QString& path, const QByteArray& bytes, const VariablesDocument& meant);
  // Whether json reads as the document, the source aside.
  static bool readsAs(const QByteArray& json, const VariablesDocument& document);
};

}  // namespace zu::preview
