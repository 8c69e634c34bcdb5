#pragma once

#include <QByteArray>
#include <QString>

namespace zu::preview {

// The preview's reads and writes of whole files, each failure a PreviewError
// naming the file and the reason: "<path>: cannot read: <reason>" or
// "<path>: cannot write: <reason>".
class FileAccess {
 public:
  // The largest file the preview reads, checked before a byte of it is read.
  static constexpr qint64 kSizeLimit = 16 * 1024 * 1024;

  // A regular file (a link to one is followed) of at most limit bytes. Any
  // other kind of file is refused before a byte is read, so a FIFO or a
  // device never blocks or floods the program.
  static QByteArray readRegular(const QString& path, qint64 limit);
  // Replaces the file at path, or at the end of a link there, atomically: the
  // old file stays whole until the new one is complete. The new file keeps the
  // old one's mode and, where the process may, its owner and group. An
  // existing entry that is not a regular file is refused.
  static void replace(const QString& path, const QByteArray& bytes);
  // Writes a new file beside path and renames it to path: whatever is in its
  // place, a link included, is replaced and never written through.
  static void replaceEntry(const QString& path, const QByteArray& bytes, const QString& what);
};

}  // namespace zu::preview
