#include "preview/app/StandardOutput.h"

#include <QFile>
#include <cstdio>

#include "preview/disk/PreviewError.h"

namespace zu::preview {

void StandardOutput::write(const QByteArray& bytes) {
  // Unbuffered, so that the write itself reports what the device says,
  // rather than a flush at exit that nobody checks.
  QFile out;
  if (!out.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered,
                QFileDevice::DontCloseHandle) ||
      std::fflush(stdout) != 0 || out.write(bytes) != bytes.size() || !out.flush()) {
    throw PreviewError(QStringLiteral("standard output: cannot write: %1").arg(out.errorString()),
                       PreviewError::kFileStatus);
  }
}

}  // namespace zu::preview
