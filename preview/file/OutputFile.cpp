/*
 * Guards a file against overwriting changes made since it was last seen. Both public writes pass a
 * text maker to the private one, which locks the file, compares its state with seen, and only then
 * makes the text and commits it.
 */
#include "preview/file/OutputFile.h"

#include "preview/file/FileName.h"
#include "preview/file/FileReplacement.h"
#include "preview/file/VariablesFile.h"

namespace zu::preview {

// filePath is declared before seen and so initialized first; look can rely on it.
OutputFile::OutputFile(QString path, const std::optional<FileState>& seen)
    : filePath(std::move(path)), seen(seen ? *seen : look(filePath)) {}

bool OutputFile::write(const VariablesDocument& document) {
  return write([&] { return VariablesFile::textToWrite(document, filePath); });
}

bool OutputFile::write(const VariablesRewrite& rewrite) {
  return write([&] { return VariablesFile::textToWrite(rewrite, filePath); });
}

bool OutputFile::write(const std::function<std::optional<QByteArray>()>& textToWrite) {
  FileReplacement replacement(filePath);
  const FileState now = replacement.current();
  if (now != seen) {
    seen = now;
    return false;
  }
  const std::optional<QByteArray> text = textToWrite();
  // The file already holds the text: a success, with seen still valid.
  if (!text) {
    return true;
  }
  if (!replacement.commit(*text, seen, beforeReplace)) {
    // The file changed after the first check; seeing it anew lets a repeated write go through.
    seen = replacement.current();
    return false;
  }
  // Without this the next write would take our own new file for someone else's change.
  seen = replacement.written();
  return true;
}

QString OutputFile::changedMessage() const {
  return QStringLiteral(
             "%1: changed since the preview read it; nothing written, so that the "
             "change is not lost")
      .arg(filePath);
}

// Through a link, as the replacement sees the file at its end.
FileState OutputFile::look(const QString& path) {
  struct stat status {};
  if (::stat(FileName::encode(path).constData(), &status) != 0) {
    return FileState();
  }
  return FileState::of(status);
}

}  // namespace zu::preview
