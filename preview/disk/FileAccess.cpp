#include "preview/disk/FileAccess.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <new>

#include "preview/disk/BesideNames.h"
#include "preview/disk/FileName.h"
#include "preview/disk/FileReplacement.h"
#include "preview/disk/PreviewError.h"

namespace zu::preview {

namespace {

const QString kNotRegular = QStringLiteral("not a regular file");

QString tooLarge(qint64 limit) {
  return QStringLiteral("larger than the limit of %1 MiB").arg(limit / (1024 * 1024));
}

const QString kNoMemory = QStringLiteral("not enough memory");

QString tooLargeForMemory(qint64 room) {
  return QStringLiteral("larger than memory allows: %1 MiB for the process")
      .arg(room / (1024 * 1024));
}

// A soft resource limit in bytes; the largest qint64 when there is none.
qint64 softLimit(int resource) {
  struct rlimit limit {};
  if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
    return std::numeric_limits<qint64>::max();
  }
  return static_cast<qint64>(std::min<rlim_t>(limit.rlim_cur, std::numeric_limits<qint64>::max()));
}

// The file's size and the memory its reading takes, before a byte is read.
void checkSize(const QString& path, const QString& action, qint64 size, qint64 limit) {
  if (size > limit) {
    FileAccess::fail(path, action, tooLarge(limit));
  }
  const qint64 room = FileAccess::memoryRoom();
  if (size > room / FileAccess::kMemoryPerByte) {
    FileAccess::fail(path, action, tooLargeForMemory(room));
  }
}

// At most count bytes, in a block of that size: QIODevice::read(qint64) would
// grow its block to the next power of two, up to twice what a large file
// takes. count is at most the size limit and one more, which an int holds.
QByteArray readAtMost(QFile& file, qint64 count) {
  QByteArray bytes(static_cast<int>(count), Qt::Uninitialized);
  bytes.truncate(static_cast<int>(std::max<qint64>(file.read(bytes.data(), count), 0)));
  return bytes;
}

// Up to limit bytes and one more, which tells a file that grew since it was
// measured; no more is held than the file has, so that the limit is no
// allocation of its own.
QByteArray readUpTo(QFile& file, qint64 measured, qint64 limit) {
  QByteArray bytes = readAtMost(file, std::min(measured, limit) + 1);
  if (bytes.size() > measured && bytes.size() <= limit) {
    bytes += file.read(limit + 1 - bytes.size());
  }
  return bytes;
}

// Follows a link. An entry that cannot be looked at is left to the open to report.
bool isRegularOrAbsent(const QByteArray& path) {
  struct stat status {};
  return ::stat(path.constData(), &status) != 0 || S_ISREG(status.st_mode);
}

// A new file beside path under a name nobody else uses, made as any new file
// is (0666 less the umask); -1 and errno set when none can be made.
int createBeside(const QByteArray& path, QByteArray& partPath) {
  const int slash = path.lastIndexOf('/');
  const QByteArray folder = path.left(slash + 1);
  const QByteArray name = path.mid(slash + 1);
  for (int attempt = 0; attempt < 16; ++attempt) {
    partPath = folder + BesideNames::temporary(name, QRandomGenerator::global()->generate());
    const int handle = ::open(partPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (handle >= 0 || errno != EEXIST) {
      return handle;
    }
  }
  return -1;
}

// Opens path for reading into file, refusing anything but a regular file (a
// link to one is followed); the file's state as it was opened.
struct stat openRegular(const QString& path, const QString& action, QFile& file) {
  const QByteArray name = FileName::encode(path);
  // Looked at before it is opened, as opening a device may do something or
  // block, and a socket cannot be opened at all.
  if (!isRegularOrAbsent(name)) {
    FileAccess::fail(path, action, kNotRegular);
  }
  // Without blocking, so that a FIFO put in its place meanwhile opens at once.
  const int handle = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (handle < 0) {
    FileAccess::fail(path, action, FileAccess::systemReason());
  }
  file.open(handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
  struct stat status {};
  if (::fstat(handle, &status) != 0) {
    FileAccess::fail(path, action, FileAccess::systemReason());
  }
  if (!S_ISREG(status.st_mode)) {
    FileAccess::fail(path, action, kNotRegular);
  }
  return status;
}

}  // namespace

void FileAccess::fail(const QString& path, const QString& action, const QString& reason) {
  throw PreviewError(QStringLiteral("%1: %2: %3").arg(path, action, reason),
                     PreviewError::kFileStatus);
}

QString FileAccess::systemReason() { return QString::fromLocal8Bit(std::strerror(errno)); }

QByteArray FileAccess::readRegular(const QString& path, qint64 limit, FileState* seen) {
  const QString action = QStringLiteral("cannot read");
  QFile file;
  const struct stat status = openRegular(path, action, file);
  checkSize(path, action, status.st_size, limit);
  if (seen != nullptr) {
    *seen = FileState::of(status);
  }
  // The limits checked leave room for the text, but not for what the
  // process holds already, which may take what it needs.
  QByteArray bytes;
  try {
    bytes = readUpTo(file, status.st_size, limit);
  } catch (const std::bad_alloc&) {
    fail(path, action, kNoMemory);
  }
  if (file.error() != QFileDevice::NoError) {
    fail(path, action, file.errorString());
  }
  if (bytes.size() > limit) {
    FileAccess::fail(path, action, tooLarge(limit));
  }
  return bytes;
}

bool FileAccess::holdsExactly(const QString& path, const QByteArray& bytes) {
  const QString action = QStringLiteral("cannot read");
  QFile file;
  if (openRegular(path, action, file).st_size != bytes.size()) {
    return false;
  }
  constexpr qint64 kBlock = 1024 * 1024;
  QByteArray block(static_cast<int>(kBlock), Qt::Uninitialized);
  for (qint64 at = 0; at < bytes.size(); at += kBlock) {
    const auto count = static_cast<std::size_t>(std::min(kBlock, bytes.size() - at));
    const bool read = file.read(block.data(), qint64(count)) == qint64(count);
    if (!read || std::memcmp(block.constData(), bytes.constData() + at, count) != 0) {
      return false;
    }
  }
  // Nothing more: the file did not grow since it was measured.
  char past = 0;
  return file.read(&past, 1) == 0;
}

qint64 FileAccess::memoryRoom() {
  const qint64 machine = qint64(::sysconf(_SC_PHYS_PAGES)) * ::sysconf(_SC_PAGESIZE);
  return std::min({machine > 0 ? machine : std::numeric_limits<qint64>::max(), softLimit(RLIMIT_AS),
                   softLimit(RLIMIT_DATA)});
}

void FileAccess::replace(const QString& path, const QByteArray& bytes, qint64 limit) {
  FileReplacement replacement(path, limit);
  replacement.commit(bytes, replacement.current());
}

void FileAccess::makeFolders(const QString& path) {
  const QByteArray name = FileName::encode(path);
  for (int end = 0; end != -1;) {
    end = name.indexOf('/', end + 1);
    const QByteArray folder = end == -1 ? name : name.left(end);
    struct stat status {};
    if (::mkdir(folder.constData(), 0777) != 0 &&
        (errno != EEXIST || ::stat(folder.constData(), &status) != 0 || !S_ISDIR(status.st_mode))) {
      fail(path, QStringLiteral("cannot make the folder"),
           errno == EEXIST ? QStringLiteral("not a folder") : systemReason());
    }
  }
}

void FileAccess::replaceEntry(const QString& path, const QByteArray& bytes, const QString& what) {
  const QString action = QStringLiteral("cannot write %1").arg(what);
  const QByteArray name = FileName::encode(path);
  QByteArray partPath;
  const int handle = createBeside(name, partPath);
  if (handle < 0) {
    fail(path, action, systemReason());
  }
  QFile part;
  part.open(handle, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
  const bool written = part.write(bytes) == bytes.size() && part.flush();
  QString reason = part.errorString();
  part.close();
  // rename() replaces the entry at path, whatever it is; it never follows a link.
  if (!written || ::rename(partPath.constData(), name.constData()) != 0) {
    if (written) {
      reason = systemReason();
    }
    ::unlink(partPath.constData());
    fail(path, action, reason);
  }
}

}  // namespace zu::preview
