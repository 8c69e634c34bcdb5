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
//   in a circle is refused, as is an entry that is no regular file;
// - one replacement of the file at a time: the lock beside it (FileLock) is
//   held from the check to the rename;
// - the new file is written beside the old one under a name of its own
//   (BesideNames), with the old one's owner, group, mode and extended
//   attributes (its ACL among them), synced, and exchanged with the old one
//   in one step; had the old one changed since it was checked, the exchange
//   is undone and nothing is written; after the rename the folder is synced,
//   so that a power cut cannot bring the old file back;
// - a file of more than one name (hard links) is refused: a new file in its
//   place would leave the other names on the old one;
// - temporaries left beside the file by a run that was killed are removed.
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

 private:
  void resolve();
  void removeLeftovers();
  void refuseLinkedFile(const struct stat& old) const;
  int createTemporary();
  void keepOwnerAndMode(int handle, const struct stat& old) const;
  void keepAttributes(int handle) const;
  void writeAll(int handle, const QByteArray& bytes) const;
  bool putInPlace(const FileState& expected);
  bool exchange(const FileState& expected);
  bool renameOver(const FileState& expected);
  bool renameAsNew();
  void removeTemporary();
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
  FileState result;
};

}  // namespace zu::preview
