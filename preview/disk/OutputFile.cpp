/*
 * Guards a save by comparing the file's state under the replacement's lock with the one last seen.
 * A refusal and a successful write both update that state, which the next write is checked
 * against.
 */
#include "preview/disk/OutputFile.h"

#include "preview/disk/FileName.h"
#include "preview/disk/FileReplacement.h"

namespace zu::preview {

// filePath is declared before seen, so it is already set when look reads it.
OutputFile::OutputFile(QString path, const std::optional<FileState>& seen)
    : filePath(std::move(path)), seen(seen ? *seen : look(filePath)) {}

bool OutputFile::write(const TextToWrite& textToWrite, const Changed& changed) {
  FileReplacement replacement(filePath);
  const FileState now = replacement.current();
  // Change time counts here, so even a chmod by someone else refuses the write.
  if (now != seen) {
    return refuse(now, changed);
  }
  const std::optional<QByteArray> text = textToWrite();
  if (!text) {
    return true;
  }
  if (!replacement.commit(*text, seen, beforeReplace)) {
    return refuse(replacement.current(), changed);
  }
  // Otherwise the next write would take this one's result for a foreign change.
  seen = replacement.written();
  return true;
}

bool OutputFile::refuse(const FileState& now, const Changed& changed) {
  seen = changed ? changed(now) : now;
  return false;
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
