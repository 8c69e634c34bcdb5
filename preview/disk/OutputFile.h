#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

#include "preview/disk/FileState.h"

namespace zu::preview {

// The file that OK, Apply and --apply write, with what it was when the
// preview last saw it. Someone else may change it meanwhile (an editor, a
// second preview, a script): writing over that change would lose it without
// a word, so the write is refused instead. A write holds the file's lock from
// its check to the rename (see FileReplacement), so of two previews saving
// the same file one writes and the other is told that it is being saved.
class OutputFile {
 public:
  // Sees the file as it was read, where seen is the state of the file read;
  // otherwise as it is now.
  explicit OutputFile(QString path, const std::optional<FileState>& seen = std::nullopt);

  const QString& path() const { return filePath; }

  // The text to put in place, asked for under the lock once the file is
  // found as the preview last saw it; none where the file holds it already.
  using TextToWrite = std::function<std::optional<QByteArray>()>;
  // Told under the lock, with the file as it is now, where the file changed
  // since the preview last saw it (at the check, or just before the rename),
  // and gives the version it took in, which the file is then seen as.
  using Changed = std::function<FileState(const FileState& now)>;

  // Writes the text, unless the file changed since the preview last saw it:
  // then nothing is written, changed is told, the answer is false, and the
  // file is seen as it is now (or as changed took it in), so that a second write, asked for knowing
  // of the change, writes over it. Raises PreviewError where a write fails, which leaves the file
  // as it was, and where another preview is saving the file.
  bool write(const TextToWrite& textToWrite, const Changed& changed = {});
  const FileState& seenState() const { return seen; }

  // The line that tells of a refused write.
  QString changedMessage() const;

  // Runs under the lock, with the new file complete beside the old one, just
  // before it takes the old one's place: for tests of what happens then.
  void setBeforeReplace(std::function<void()> hook) { beforeReplace = std::move(hook); }

 private:
  static FileState look(const QString& path);
  bool refuse(const FileState& now, const Changed& changed);

  QString filePath;
  FileState seen;
  std::function<void()> beforeReplace;
};

}  // namespace zu::preview
