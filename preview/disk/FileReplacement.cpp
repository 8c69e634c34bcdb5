#include "preview/disk/FileReplacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QList>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "preview/disk/BesideNames.h"
#include "preview/disk/FileAccess.h"
#include "preview/disk/FileName.h"

namespace zu::preview {

namespace {

// Closes the descriptor it holds as it goes out of scope.
struct Descriptor {
  int handle;
  ~Descriptor() { ::close(handle); }
};

// A list of the xattr calls' kind (flistxattr, lgetxattr, ...) read whole,
// however it grows meanwhile; false with errno set when it cannot be read. A
// file system without extended attributes has none to keep.
bool readWhole(const std::function<ssize_t(char*, size_t)>& read, QByteArray& into) {
  for (;;) {
    const ssize_t size = read(nullptr, 0);
    if (size < 0) {
      into.clear();
      return errno == ENOTSUP;
    }
    into.resize(static_cast<int>(size));
    const ssize_t got = read(into.data(), static_cast<size_t>(into.size()));
    if (got >= 0) {
      into.resize(static_cast<int>(got));
      return true;
    }
    if (errno != ERANGE) {
      return false;
    }
  }
}

QList<QByteArray> namesIn(const QByteArray& list) {
  QList<QByteArray> names = list.split('\0');
  names.removeAll(QByteArray());
  return names;
}

QString shownName(const QByteArray& attribute) {
  return QLatin1Char('"') + FileName::decode(attribute) + QLatin1Char('"');
}

}  // namespace

FileReplacement::FileReplacement(const QString& path, qint64 sizeLimit)
    : shown(path), sizeLimit(sizeLimit) {
  resolve();
  try {
    struct stat entry {};
    if (::fstatat(folder, name.constData(), &entry, AT_SYMLINK_NOFOLLOW) == 0 &&
        !S_ISREG(entry.st_mode)) {
      fail(QStringLiteral("not a regular file"));
    }
    const QByteArray lockName = BesideNames::lock(name);
    lock = std::make_unique<FileLock>(folder, lockName, shown,
                                      FileName::decode(folderPath + '/' + lockName));
    removeLeftovers();
  } catch (...) {
    ::close(folder);
    throw;
  }
}

FileReplacement::~FileReplacement() {
  removeTemporary();
  lock.reset();
  ::close(folder);
}

// The file at the end of a link, in the open folder that holds it.
void FileReplacement::resolve() {
  const QByteArray given = FileName::encode(shown);
  targetPath = given;
  struct stat entry {};
  if (::lstat(given.constData(), &entry) == 0) {
    if (S_ISLNK(entry.st_mode)) {
      char* real = ::realpath(given.constData(), nullptr);
      if (real == nullptr) {
        if (errno == ENOENT) {
          fail(QStringLiteral("a link that leads nowhere"));
        }
        failFromSystem();  // a circle: "Too many levels of symbolic links"
      }
      targetPath = real;
      std::free(real);
    }
  } else if (errno != ENOENT) {
    failFromSystem();
  }
  const int slash = targetPath.lastIndexOf('/');
  folderPath = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : targetPath.left(slash);
  name = targetPath.mid(slash + 1);
  folder = ::open(folderPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) {
    failFromSystem();
  }
  // A path that ends in a slash names the folder itself.
  if (name.isEmpty()) {
    ::close(folder);
    fail(QStringLiteral("not a regular file"));
  }
}

// Under the lock no other run writes a temporary of this file: any there is
// left by a run that ended before it renamed or removed it.
void FileReplacement::removeLeftovers() {
  DIR* entries = ::fdopendir(::fcntl(folder, F_DUPFD_CLOEXEC, 0));
  if (entries == nullptr) {
    return;
  }
  while (const dirent* entry = ::readdir(entries)) {
    struct stat status {};
    if (BesideNames::isTemporary(QByteArray(entry->d_name), name) &&
        ::fstatat(folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(status.st_mode)) {
      ::unlinkat(folder, entry->d_name, 0);
    }
  }
  ::closedir(entries);
}

FileState FileReplacement::current() const { return FileState::at(folder, name.constData()); }

bool FileReplacement::commit(const QByteArray& bytes, const FileState& expected,
                             const std::function<void()>& beforeRename) {
  // What the preview writes it must read back.
  if (bytes.size() > sizeLimit) {
    fail(QStringLiteral("larger than the limit of %1 MiB").arg(sizeLimit / (1024 * 1024)));
  }
  struct stat old {};
  const bool exists = ::fstatat(folder, name.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0;
  if (exists) {
    refuseLinkedFile(old);
  }
  const Descriptor file{createTemporary()};
  if (exists) {
    keepOwnerAndMode(file.handle, old);
    keepAttributes(file.handle);
  }
  writeAll(file.handle, bytes);
  if (::fsync(file.handle) != 0) {
    failFromSystem();
  }
  if (beforeRename) {
    beforeRename();
  }
  if (!putInPlace(expected)) {
    return false;
  }
  if (::fsync(folder) != 0) {
    fail(QStringLiteral("cannot sync the folder: %1").arg(FileAccess::systemReason()));
  }
  struct stat status {};
  if (::fstat(file.handle, &status) != 0) {
    failFromSystem();
  }
  result = FileState::of(status);
  return true;
}

void FileReplacement::refuseLinkedFile(const struct stat& old) const {
  if (old.st_nlink > 1) {
    fail(QStringLiteral("it has %1 names (hard links), which a new file in its place would part; "
                        "nothing written")
             .arg(old.st_nlink));
  }
}

int FileReplacement::createTemporary() {
  for (int attempt = 0; attempt < 16; ++attempt) {
    temporary = BesideNames::temporary(name, QRandomGenerator::global()->generate());
    const int handle = ::openat(folder, temporary.constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (handle >= 0) {
      return handle;
    }
    temporary.clear();
    if (errno != EEXIST) {
      break;
    }
  }
  failFromSystem();
}

// The new file takes the old one's owner, group and mode, the mode last, as a
// change of owner may clear its set-id bits. Only root may give a file away,
// but a group of one's own is anyone's to give; what cannot be kept stays the
// process's own.
void FileReplacement::keepOwnerAndMode(int handle, const struct stat& old) const {
  if (::fchown(handle, old.st_uid, old.st_gid) != 0 &&
      ::fchown(handle, static_cast<uid_t>(-1), old.st_gid) != 0) {
    errno = 0;  // not kept, and no fault
  }
  if (::fchmod(handle, old.st_mode & 07777) != 0) {
    failFromSystem();
  }
}

// Every extended attribute of the old file, its access ACL
// (system.posix_acl_access) among them, and none it did not have, such as an
// ACL the folder's default ACL gave the new file. One that cannot be kept stops
// the write.
void FileReplacement::keepAttributes(int handle) const {
  const char* const path = targetPath.constData();
  QByteArray oldList;
  QByteArray newList;
  if (!readWhole([&](char* into, size_t size) { return ::llistxattr(path, into, size); },
                 oldList) ||
      !readWhole([&](char* into, size_t size) { return ::flistxattr(handle, into, size); },
                 newList)) {
    fail(QStringLiteral("cannot read the extended attributes: %1").arg(FileAccess::systemReason()));
  }
  const QList<QByteArray> oldNames = namesIn(oldList);
  for (const QByteArray& attribute : namesIn(newList)) {
    if (!oldNames.contains(attribute) && ::fremovexattr(handle, attribute.constData()) != 0) {
      fail(QStringLiteral("cannot remove the extended attribute %1: %2")
               .arg(shownName(attribute), FileAccess::systemReason()));
    }
  }
  for (const QByteArray& attribute : oldNames) {
    QByteArray value;
    const char* const key = attribute.constData();
    if (!readWhole([&](char* into, size_t size) { return ::lgetxattr(path, key, into, size); },
                   value) ||
        ::fsetxattr(handle, key, value.constData(), static_cast<size_t>(value.size()), 0) != 0) {
      fail(QStringLiteral("cannot keep the extended attribute %1: %2")
               .arg(shownName(attribute), FileAccess::systemReason()));
    }
  }
}

void FileReplacement::writeAll(int handle, const QByteArray& bytes) const {
  qint64 done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote =
        ::write(handle, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
    if (wrote < 0 && errno != EINTR) {
      failFromSystem();
    }
    done += wrote > 0 ? wrote : 0;
  }
}

bool FileReplacement::putInPlace(const FileState& expected) {
  return expected.exists ? exchange(expected) : renameAsNew();
}

// The new file and the old one change places in one step; then the old one,
// under the temporary's name now, is looked at: changed since it was checked,
// it goes back, and the new one is dropped.
bool FileReplacement::exchange(const FileState& expected) {
  if (::renameat2(folder, temporary.constData(), folder, name.constData(), RENAME_EXCHANGE) != 0) {
    if (errno == EINVAL || errno == ENOSYS) {
      return renameOver(expected);
    }
    if (errno == ENOENT) {  // removed meanwhile
      removeTemporary();
      return false;
    }
    failFromSystem();
  }
  if (FileState::at(folder, temporary.constData()).sameContent(expected)) {
    removeTemporary();
    return true;
  }
  if (::renameat2(folder, temporary.constData(), folder, name.constData(), RENAME_EXCHANGE) != 0) {
    const QString theirs = FileName::decode(folderPath + '/' + temporary);
    temporary.clear();
    fail(QStringLiteral("changed while it was being replaced, and that version could not be put "
                        "back: it is %1 (%2)")
             .arg(theirs, FileAccess::systemReason()));
  }
  removeTemporary();
  return false;
}

// Where the file system cannot exchange two names: checked just before the
// rename, which leaves the moment between the two.
bool FileReplacement::renameOver(const FileState& expected) {
  if (current() != expected) {
    removeTemporary();
    return false;
  }
  if (::renameat(folder, temporary.constData(), folder, name.constData()) != 0) {
    failFromSystem();
  }
  temporary.clear();
  return true;
}

// A file made meanwhile by someone else under the name is never replaced.
bool FileReplacement::renameAsNew() {
  if (::renameat2(folder, temporary.constData(), folder, name.constData(), RENAME_NOREPLACE) == 0) {
    temporary.clear();
    return true;
  }
  if (errno == EINVAL || errno == ENOSYS) {
    // A new link fails as the rename would where the name is taken.
    if (::linkat(folder, temporary.constData(), folder, name.constData(), 0) == 0) {
      removeTemporary();
      return true;
    }
  }
  if (errno != EEXIST) {
    failFromSystem();
  }
  removeTemporary();
  return false;
}

void FileReplacement::removeTemporary() {
  if (!temporary.isEmpty()) {
    ::unlinkat(folder, temporary.constData(), 0);
    temporary.clear();
  }
}

void FileReplacement::fail(const QString& reason) const {
  FileAccess::fail(shown, QStringLiteral("cannot write"), reason);
}

void FileReplacement::failFromSystem() const { fail(FileAccess::systemReason()); }

}  // namespace zu::preview
