#include "preview/disk/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "preview/disk/FileAccess.h"
#include "preview/disk/PreviewError.h"

namespace zu::preview {

FileLock::FileLock(int folder, QByteArray name, const QString& shownFile, const QString& shownLock)
    : folder(folder), name(std::move(name)) {
  for (;;) {
    handle = open(shownFile, shownLock);
    if (::flock(handle, LOCK_EX | LOCK_NB) != 0) {
      const int reason = errno;
      const QString who = holder();
      ::close(handle);
      if (reason != EWOULDBLOCK) {
        errno = reason;
        FileAccess::fail(
            shownFile, QStringLiteral("cannot write"),
            QStringLiteral("cannot lock %1: %2").arg(shownLock, FileAccess::systemReason()));
      }
      throw PreviewError(QStringLiteral("%1: another preview is saving it (%2%3); nothing written")
                             .arg(shownFile, shownLock, who),
                         PreviewError::kFileStatus);
    }
    if (stillNamed()) {
      break;
    }
    ::close(handle);
  }
  if (!heldByAPreview()) {
    ::close(handle);
    FileAccess::fail(shownFile, QStringLiteral("cannot write"),
                     QStringLiteral("%1 is there and is no preview's lock file; it is kept and "
                                    "nothing written")
                         .arg(shownLock));
  }
  writeHolder();
}

FileLock::~FileLock() {
  ::unlinkat(folder, name.constData(), 0);
  ::close(handle);
}

namespace {

// What an entry at the lock's name is, where it is no regular file.
QString kindOf(mode_t mode) {
  switch (mode & S_IFMT) {
    case S_IFLNK:
      return QStringLiteral("a link");
    case S_IFIFO:
      return QStringLiteral("a FIFO");
    case S_IFCHR:
    case S_IFBLK:
      return QStringLiteral("a device");
    case S_IFDIR:
      return QStringLiteral("a folder");
    default:
      return QStringLiteral("a socket");
  }
}

[[noreturn]] void refuse(const QString& shownFile, const QString& shownLock,
                         const QString& reason) {
  FileAccess::fail(shownFile, QStringLiteral("cannot write"),
                   QStringLiteral("cannot make the lock file %1: %2").arg(shownLock, reason));
}

[[noreturn]] void refuseEntry(const QString& shownFile, const QString& shownLock, mode_t mode) {
  refuse(shownFile, shownLock, kindOf(mode) + QStringLiteral(" is there, which no lock file is"));
}

}  // namespace

// Read and write where it may be, read only where the lock file is another
// user's: a lock needs only an open file. Only a regular file is opened, and
// never so as to wait: a FIFO another user made at the name would hold the
// open for ever, and a device would be taken over and removed.
int FileLock::open(const QString& shownFile, const QString& shownLock) {
  struct stat entry {};
  if (::fstatat(folder, name.constData(), &entry, AT_SYMLINK_NOFOLLOW) == 0 &&
      !S_ISREG(entry.st_mode)) {
    refuseEntry(shownFile, shownLock, entry.st_mode);
  }
  constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  int opened = ::openat(folder, name.constData(), O_RDWR | O_CREAT | kFlags, 0644);
  if (opened < 0 && errno == EACCES) {
    opened = ::openat(folder, name.constData(), O_RDONLY | kFlags);
    if (opened < 0 && errno == ENOENT) {
      errno = EACCES;  // no lock file, and none may be made
    }
  }
  if (opened < 0) {
    // O_NOFOLLOW's refusal of a link reads as a circle of links.
    if (errno == ELOOP) {
      refuseEntry(shownFile, shownLock, S_IFLNK);
    }
    refuse(shownFile, shownLock, FileAccess::systemReason());
  }
  // Put there since it was looked at.
  if (::fstat(opened, &entry) == 0 && !S_ISREG(entry.st_mode)) {
    ::close(opened);
    refuseEntry(shownFile, shownLock, entry.st_mode);
  }
  return opened;
}

bool FileLock::stillNamed() const {
  struct stat locked {};
  struct stat named {};
  return ::fstat(handle, &locked) == 0 &&
         ::fstatat(folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         locked.st_dev == named.st_dev && locked.st_ino == named.st_ino;
}

// A preview's lock file holds its holder's process id, or nothing where the
// holder was killed before it wrote it; a file of the name that holds anything
// else is someone's own, which taking it over would empty and remove.
bool FileLock::heldByAPreview() const {
  constexpr int kLongestId = 20;
  char text[kLongestId + 2] = {};
  const ssize_t length = ::pread(handle, text, sizeof text, 0);
  if (length < 0 || length > kLongestId + 1) {
    return false;
  }
  QByteArray pid(text, static_cast<int>(length));
  if (pid.endsWith('\n')) {
    pid.chop(1);
  }
  return pid.size() <= kLongestId && std::all_of(pid.cbegin(), pid.cend(), [](char digit) {
           return digit >= '0' && digit <= '9';
         });
}

QString FileLock::holder() const {
  char text[32] = {};
  const ssize_t length = ::pread(handle, text, sizeof text - 1, 0);
  const QByteArray pid = QByteArray(text, length > 0 ? static_cast<int>(length) : 0).trimmed();
  bool number = false;
  pid.toLong(&number);
  return number ? QStringLiteral(", process %1").arg(QString::fromLatin1(pid)) : QString();
}

void FileLock::writeHolder() {
  const QByteArray pid = QByteArray::number(static_cast<qlonglong>(::getpid())) + '\n';
  if (::ftruncate(handle, 0) == 0 && ::pwrite(handle, pid.constData(), pid.size(), 0) < 0) {
    errno = 0;  // the process id only helps a message; the lock holds without it
  }
}

}  // namespace zu::preview
