#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "preview/file/FileAccess.h"
#include "preview/file/VariablesDocument.h"
#include "preview/file/VariablesRewrite.h"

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
  // seen, where given, gets the state of the file read (see
  // FileAccess::readRegular).
  static VariablesDocument read(const QString& path, FileState* seen = nullptr);
  // origin names the text in messages.
  static VariablesDocument parse(const QByteArray& json, const QString& origin);
  static QByteArray toJson(const VariablesDocument& document);
  // The text a save of the document puts in the file at path, read back as
  // commit reads it (PreviewError where it reads otherwise); nothing where
  // the file holds the document already, so that it stays as it is, bytes
  // and time. OutputFile puts the text in place.
  static std::optional<QByteArray> textToWrite(const VariablesDocument& document,
                                               const QString& path);
  // The same for a file saved a variable at a time.
  static std::optional<QByteArray> textToWrite(const VariablesRewrite& rewrite,
                                               const QString& path);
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
