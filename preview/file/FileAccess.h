#pragma once

#include <QByteArray>
#include <QString>

#include "preview/file/FileState.h"

namespace zu::preview {

// The preview's reads and writes of whole files, each failure a PreviewError
// naming the file and the reason: "<path>: cannot read: <reason>" or
// "<path>: cannot write: <reason>". Paths go to the system through FileName,
// so a name that is not UTF-8 names its own file.
class FileAccess {
 public:
  // The largest file the preview reads, checked before a byte of it is read.
  static constexpr qint64 kSizeLimit = 16 * 1024 * 1024;

  // A regular file (a link to one is followed) of at most limit bytes. Any
  // other kind of file is refused before a byte is read, so a FIFO or a
  // device never blocks or floods the program. seen, where given, gets the
  // state of the file that was read, from the descriptor it was read through.
  static QByteArray readRegular(const QString& path, qint64 limit, FileState* seen = nullptr);
  // Replaces the regular file at path, or at the end of a link there, as
  // FileReplacement does: one replacement at a time, atomic, durable, with
  // what the old file carried.
  static void replace(const QString& path, const QByteArray& bytes);
  // Makes the folder and those above it that are missing, as mkdir -p does.
  static void makeFolders(const QString& path);
  // Writes a new file beside path and renames it to path: whatever is in its
  // place, a link included, is replaced and never written through.
  static void replaceEntry(const QString& path, const QByteArray& bytes, const QString& what);

  // "<path>: <action>: <reason>", with the status of a file that cannot be
  // read or written.
  [[noreturn]] static void fail(const QString& path, const QString& action, const QString& reason);
  // The system's words for errno.
  static QString systemReason();
};

}  // namespace zu::preview
