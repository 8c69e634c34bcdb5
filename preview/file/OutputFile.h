#pragma once

#include <sys/stat.h>

#include <QString>

#include "preview/file/VariablesDocument.h"

namespace zu::preview {

// The file that OK, Apply and --apply write, with what it was when the
// preview last saw it. Someone else may change it meanwhile (an editor, a
// second preview, a script): writing over that change would lose it without
// a word, so the write is refused instead.
class OutputFile {
 public:
  // Sees the file as it is now.
  explicit OutputFile(QString path);

  const QString& path() const { return filePath; }

  // Writes the document, unless the file changed since the preview last saw
  // it: then nothing is written and the answer is false, and the file is seen
  // as it is now, so that a second write, asked for knowing of the change,
  // writes over it. Raises PreviewError where a write fails, which leaves the
  // file as it was.
  bool write(const VariablesDocument& document);

  // The line that tells of a refused write.
  QString changedMessage() const;

 private:
  // What tells one version of the file from another: the file itself (a
  // file put in its place is another one), its size and its times.
  struct Seen {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const Seen& other) const;
  };

  static Seen look(const QString& path);

  QString filePath;
  Seen seen;
};

}  // namespace zu::preview
