#include "preview/disk/FileReplacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QList>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "preview/disk/BesideNames.h"
#include "preview/disk/FileAccess.h"
#include "preview/disk/FileName.h"
#include "preview/disk/PreviewError.h"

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
    refuseUnwritable();
    const QByteArray lockName = BesideNames::lock(name);
    lock = std::make_unique<FileLock>(folder, lockName, shown, shownBeside(lockName));
    removeLeftovers();
  } catch (...) {
    lock.reset();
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

// What would be refused only once something is made beside the file is
// refused first.
void FileReplacement::refuseUnwritable() const {
  struct stat entry {};
  if (::fstatat(folder, name.constData(), &entry, AT_SYMLINK_NOFOLLOW) == 0) {
    if (!S_ISREG(entry.st_mode)) {
      fail(QStringLiteral("not a regular file"));
    }
    // A folder the user may write to lets them put a file of their own in
    // the place of one they may not write, which editors refuse too.
    if (::faccessat(folder, name.constData(), W_OK, AT_EACCESS) != 0) {
      failFromSystem();
    }
  }
  // Names can be made in an append-only folder, and never removed but by
  // root: every try would leave its temporary and its lock file.
  int flags = 0;
  if (::ioctl(folder, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_APPEND_FL) != 0) {
    fail(
        QStringLiteral("the folder is append-only, so that nothing made in it could be removed; "
                       "nothing written"));
  }
}

// Under the lock no other run writes beside this file: a temporary there was
// left by a run that ended before it renamed or removed it, and holds only
// that run's new text; a swapped version holds what was the file, or another
// user's edit, and is kept, and the save refused until it is moved away.
void FileReplacement::removeLeftovers() {
  DIR* entries = ::fdopendir(::fcntl(folder, F_DUPFD_CLOEXEC, 0));
  if (entries == nullptr) {
    return;
  }
  QByteArray kept;
  while (const dirent* entry = ::readdir(entries)) {
    const QByteArray entryName(entry->d_name);
    const bool temporaryName = BesideNames::isTemporary(entryName, name);
    struct stat status {};
    if ((temporaryName || BesideNames::isSwapped(entryName, name)) &&
        ::fstatat(folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(status.st_mode)) {
      if (temporaryName) {
        ::unlinkat(folder, entry->d_name, 0);
      } else if (kept.isEmpty()) {
        kept = entryName;
      }
    }
  }
  ::closedir(entries);
  if (!kept.isEmpty()) {
    fail(QStringLiteral("%1 holds a version of it that a save cut short swapped out; it is kept, "
                        "and nothing written until it is moved away")
             .arg(shownBeside(kept)));
  }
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
  // The owner's alone while the text goes in, where it replaces a file that
  // others may not read; a new file is made as any is.
  const Descriptor file{createTemporary(exists ? 0600 : 0666)};
  reach(Moment::TemporaryMade);
  writeAll(file.handle, bytes);
  if (exists) {
    keepWhatItCarried(file.handle, old);
  }
  if (::fsync(file.handle) != 0) {
    failFromSystem();
  }
  if (beforeRename) {
    beforeRename();
  }
  if (!putInPlace(expected, bytes)) {
    return false;
  }
  syncFolder();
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

int FileReplacement::createTemporary(mode_t mode) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    tag = QRandomGenerator::global()->generate();
    temporary = BesideNames::temporary(name, tag);
    const int handle = ::openat(folder, temporary.constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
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

// After the text, which nobody but the owner could read meanwhile; and
// since writing a file clears its set-id bits and its capability, as a change
// of owner does too, in this order.
void FileReplacement::keepWhatItCarried(int handle, const struct stat& old) const {
  keepOwner(handle, old);
  keepAttributes(handle);
  keepMode(handle, old);
}

// Only root may give a file away, but a group of one's own is anyone's to
// give; what cannot be kept stays the process's own.
void FileReplacement::keepOwner(int handle, const struct stat& old) const {
  if (::fchown(handle, old.st_uid, old.st_gid) != 0 &&
      ::fchown(handle, static_cast<uid_t>(-1), old.st_gid) != 0) {
    errno = 0;  // not kept, and no fault
  }
}

// Set-id bits name the file's owner and group: where those cannot be kept,
// or the system drops a bit without a word (a set-group-id bit of a group
// outside one's own), the save stops rather than say "saved" of a file that
// lost them.
void FileReplacement::keepMode(int handle, const struct stat& old) const {
  const mode_t mode = old.st_mode & 07777;
  struct stat status {};
  if (::fchmod(handle, mode) != 0 || ::fstat(handle, &status) != 0) {
    failFromSystem();
  }
  const bool ownerKept = (mode & S_ISUID) == 0 || status.st_uid == old.st_uid;
  const bool groupKept = (mode & S_ISGID) == 0 || status.st_gid == old.st_gid;
  if ((status.st_mode & 07777) != mode || !ownerKept || !groupKept) {
    fail(QStringLiteral("its set-id bits (mode %1) cannot be kept with its owner and group; "
                        "nothing written")
             .arg(mode, 0, 8));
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

// The file is looked at whole just before it is replaced, its change time
// too: an edit of the same size whose time was set back (as rsync --inplace
// -t and cp -p leave one) differs in nothing else. The look after the
// exchange cannot see the change time, which the exchange itself moves.
bool FileReplacement::putInPlace(const FileState& expected, const QByteArray& bytes) {
  if (!expected.exists) {
    return renameAsNew();
  }
  if (current() != expected) {
    removeTemporary();
    return false;
  }
  reach(Moment::Checked);
  return exchange(expected, bytes);
}

// The new file and the old one change places in one step; then the old one,
// under the swapped name now, is looked at: unchanged since it was checked,
// it is removed; changed, it goes back.
bool FileReplacement::exchange(const FileState& expected, const QByteArray& bytes) {
  if (!takeSwappedName()) {
    return renameOver(expected);
  }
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
  // No longer the preview's own to remove unseen.
  const QByteArray former = std::exchange(temporary, QByteArray());
  reach(Moment::Exchanged);
  if (FileState::at(folder, former.constData()).sameContent(expected)) {
    ::unlinkat(folder, former.constData(), 0);
    return true;
  }
  undo(former, bytes);
  return false;
}

// The new file takes the name its old one will have, before they change
// places, so that a run killed after the exchange leaves that version under a
// name the next run keeps. False where the file system has no such rename.
bool FileReplacement::takeSwappedName() {
  const QByteArray swapped = BesideNames::swapped(name, tag);
  if (::renameat2(folder, temporary.constData(), folder, swapped.constData(), RENAME_NOREPLACE) !=
      0) {
    if (errno == EINVAL || errno == ENOSYS) {
      return false;
    }
    failFromSystem();
  }
  temporary = swapped;
  return true;
}

// The version changed meanwhile goes back, durably before the answer is
// given. What comes out is the preview's own new file, unless someone put
// another in its place or wrote in it between the exchanges: then that one
// stays under the swapped name, and the save says where.
void FileReplacement::undo(const QByteArray& former, const QByteArray& bytes) {
  if (::renameat2(folder, former.constData(), folder, name.constData(), RENAME_EXCHANGE) != 0) {
    fail(QStringLiteral("changed while it was being replaced, and that version could not be put "
                        "back: it is %1 (%2)")
             .arg(shownBeside(former), FileAccess::systemReason()));
  }
  syncFolder();
  if (!holdsOnly(former, bytes)) {
    fail(QStringLiteral("changed twice while it was being replaced; nothing written: the first "
                        "change is back in its place, and the second kept at %1")
             .arg(shownBeside(former)));
  }
  ::unlinkat(folder, former.constData(), 0);
}

bool FileReplacement::holdsOnly(const QByteArray& entry, const QByteArray& bytes) const {
  try {
    return FileAccess::holdsExactly(shownBeside(entry), bytes);
  } catch (const PreviewError&) {
    return false;  // what cannot be read is not known to be the preview's
  }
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

void FileReplacement::syncFolder() const {
  if (::fsync(folder) != 0) {
    fail(QStringLiteral("cannot sync the folder: %1").arg(FileAccess::systemReason()));
  }
}

QString FileReplacement::shownBeside(const QByteArray& entry) const {
  return FileName::decode(folderPath + '/' + entry);
}

void FileReplacement::reach(Moment moment) const {
  if (const std::function<void()>& hook = hooks[static_cast<int>(moment)]) {
    hook();
  }
}

void FileReplacement::fail(const QString& reason) const {
  FileAccess::fail(shown, QStringLiteral("cannot write"), reason);
}

void FileReplacement::failFromSystem() const { fail(FileAccess::systemReason()); }

}  // namespace zu::preview
