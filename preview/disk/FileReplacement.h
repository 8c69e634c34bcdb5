#pragma once

#include <sys/stat.h>

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

#include "preview/disk/FileAccess.h"
#include "preview/disk/FileLock.h"
#include "preview/disk/FileState.h"

namespace zu::preview {

// One replacement of a regular file by new bytes, made so that nothing is lost
// between the check and the rename, and nothing of what the file carried:
// - the file at the end of a link is replaced; a link that leads nowhere or
//   in a circle is refused, as is an entry that is no regular file, and a
//   file the user may not write ("Permission denied"), even in a folder
//   they may write to; so is an append-only folder, before anything is
//   made in it that could not be removed;
// - one replacement of the file at a time: the lock beside it (FileLock) is
//   held from the check to the rename;
// - the new file is written beside the old one under a name of its own
//   (BesideNames), readable by its owner alone until the text is in, then
//   given the old one's owner, group, extended attributes (its ACL and a
//   capability among them) and mode, set-id bits included; synced, and
//   exchanged with the old one in one step;
// - the old one is looked at whole just before the exchange and again after
//   it: had it changed since it was checked, the exchange is undone and
//   nothing is written; the file the undo moves out is removed only where it
//   holds the new bytes and nothing else, so that an edit made between the
//   exchanges is kept;
// - after the rename, and after the undo, the folder is synced, so that a
//   power cut cannot bring back the old file after "saved", nor the new one
//   after "nothing written";
// - a file of more than one name (hard links) is refused: a new file in its
//   place would leave the other names on the old one;
// - temporaries left beside the file by a run that was killed are removed;
//   the version of the file that such a run swapped out (BesideNames) is
//   kept, and the save refused until it is moved away.
class FileReplacement {
 public:
  // Takes the lock; raises PreviewError where the file cannot be replaced.
  // sizeLimit: the most bytes a commit writes, as a read takes no more.
  explicit FileReplacement(const QString& path, qint64 sizeLimit = FileAccess::kSizeLimit);
  ~FileReplacement();

  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // The file as it is now.
  FileState current() const;
  // Puts bytes in the file's place, unless the file is no longer expected:
  // then nothing is written and the answer is false. beforeRename runs with
  // the new file complete beside the old one, just before they change places.
  bool commit(const QByteArray& bytes, const FileState& expected,
              const std::function<void()>& beforeRename = {});
  // The new file, after a commit.
  const FileState& written() const { return result; }

  // Moments of a commit at which a test may act, as another user or a kill
  // would: the temporary just made, before a byte is in it; the file just
  // looked at for the last time before the exchange; the new file just
  // exchanged with the old one, before the old one is looked at.
  enum class Moment { TemporaryMade, Checked, Exchanged };
  void setAt(Moment moment, std::function<void()> hook) {
    hooks[static_cast<int>(moment)] = std::move(hook);
  }

 private:
  void resolve();
  void refuseUnwritable() const;
  void removeLeftovers();
  void refuseLinkedFile(const struct stat& old) const;
  int createTemporary(mode_t mode);
  void keepWhatItCarried(int handle, const struct stat& old) const;
  void keepOwner(int handle, const struct stat& old) const;
  void keepMode(int handle, const struct stat& old) const;
  void keepAttributes(int handle) const;
  void writeAll(int handle, const QByteArray& bytes) const;
  bool putInPlace(const FileState& expected, const QByteArray& bytes);
  bool exchange(const FileState& expected, const QByteArray& bytes);
  bool takeSwappedName();
  void undo(const QByteArray& former, const QByteArray& bytes);
  bool holdsOnly(const QByteArray& entry, const QByteArray& bytes) const;
  bool renameOver(const FileState& expected);
  bool renameAsNew();
  void removeTemporary();
  void syncFolder() const;
  QString shownBeside(const QByteArray& entry) const;
  void reach(Moment moment) const;
  [[noreturn]] void fail(const QString& reason) const;
  [[noreturn]] void failFromSystem() const;

  QString shown;
  qint64 sizeLimit;
  QByteArray targetPath;
  QByteArray folderPath;
  QByteArray name;
  int folder = -1;
  std::unique_ptr<FileLock> lock;
  QByteArray temporary;
  quint32 tag = 0;
  FileState result;
  std::function<void()> hooks[3];
};

}  // namespace zu::preview
