#pragma once

#include <QByteArray>
#include <QString>

namespace zu::preview {

// The lock that lets one preview at a time replace a file: an advisory lock
// (flock) on a lock file beside it, not on the file itself, which a save
// replaces by another. The system drops the lock when its holder ends, however
// it ends, so a lock file left by a killed run never blocks the next one; the
// lock file holds the holder's process id, for the message of the one it
// turns away.
class FileLock {
 public:
  // Takes the lock named name in the open folder, or raises PreviewError:
  // "<file>: another preview is saving it (<lock file>, process <pid>);
  // nothing written" while another holds it, and "<file>: cannot write: ..."
  // where a file of the lock's name holds what no preview's lock holds, or
  // where anything but a regular file is at the name (a link, a FIFO, a
  // device, ...), which is refused at once and never waited on.
  FileLock(int folder, QByteArray name, const QString& shownFile, const QString& shownLock);
  // Removes the lock file, and then drops the lock.
  ~FileLock();

  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int open(const QString& shownFile, const QString& shownLock);
  // Whether the lock file at the name is still the one locked: its last holder
  // removes it, and a lock on a removed file locks nothing.
  bool stillNamed() const;
  bool heldByAPreview() const;
  QString holder() const;
  void writeHolder();

  int folder;
  QByteArray name;
  int handle = -1;
};

}  // namespace zu::preview
