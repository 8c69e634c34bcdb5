/*
 * Creates a lock file beside the given path, takes a non-blocking flock on it, writes the process
 * id there and removes the file on destruction; a failure shows through held().
 */
#include "tests/preview/support/HeldLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QFile>

namespace zu::testing {

HeldLock::HeldLock(const QString& path) : lockFile(path + QStringLiteral(".lock")) {
  handle = ::open(QFile::encodeName(lockFile).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (handle >= 0 && ::flock(handle, LOCK_EX | LOCK_NB) != 0) {
    ::close(handle);
    // With -1 the destructor leaves the other holder's lock file in place.
    handle = -1;
  }
  if (handle >= 0) {
    const QByteArray pid = QByteArray::number(static_cast<qlonglong>(::getpid())) + '\n';
    (void)!::write(handle, pid.constData(), static_cast<size_t>(pid.size()));
  }
}

HeldLock::~HeldLock() {
  if (handle >= 0) {
    ::unlink(QFile::encodeName(lockFile).constData());
    ::close(handle);
  }
}

}  // namespace zu::testing
