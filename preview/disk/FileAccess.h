#pragma once

#include <QByteArray>
#include <QString>

#include "preview/disk/FileState.h"

namespace zu::preview {

// The preview's reads and writes of whole files, each failure a PreviewError
// naming the file and the reason: "<path>: cannot read: <reason>" or
// "<path>: cannot write: <reason>". Paths go to the system through FileName,
// so a name that is not UTF-8 names its own file.
class FileAccess {
 public:
  // The largest file the preview reads or writes: far above any plant's
  // variables file (a million variables take some 340 MiB in the preview's
  // own layout), far below what would only be a mistake, such as a disk image.
  static constexpr qint64 kSizeLimit = qint64(1024) * 1024 * 1024;
  // What the preview may need in memory for each byte of a file it reads: the
  // text, the document read from it and the text written from that.
  static constexpr qint64 kMemoryPerByte = 4;

  // A regular file (a link to one is followed) of at most limit bytes, and
  // one whose reading memory allows (kMemoryPerByte times its size within the
  // machine's memory and the process's limits of address space and data).
  // Anything else is refused before a byte is read, so a FIFO or a device
  // never blocks or floods the program. seen, where given, gets the state of
  // the file that was read, from the descriptor it was read through. Memory
  // that runs out all the same is "<path>: cannot read: not enough memory".
  static QByteArray readRegular(const QString& path, qint64 limit, FileState* seen = nullptr);
  // Whether the regular file at path holds exactly bytes, compared a block at
  // a time rather than read whole; what cannot be read fails as readRegular.
  static bool holdsExactly(const QString& path, const QByteArray& bytes);
  // The memory the process may have: the smallest of the machine's memory and
  // its limits of address space and data.
  static qint64 memoryRoom();
  // Replaces the regular file at path, or at the end of a link there, as
  // FileReplacement does: one replacement at a time, atomic, durable, with
  // what the old file carried; bytes over limit, which a read would not take
  // back, are refused.
  static void replace(const QString& path, const QByteArray& bytes, qint64 limit = kSizeLimit);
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
