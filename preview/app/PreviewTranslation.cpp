#include "preview/app/PreviewTranslation.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "preview/disk/FileAccess.h"
#include "preview/disk/PreviewError.h"

namespace zu::preview {

namespace {

[[noreturn]] void refuse(const QString& path, const QString& reason) {
  throw PreviewError(QStringLiteral("%1: cannot load the translation: %2").arg(path, reason),
                     PreviewError::kFileStatus);
}

}  // namespace

PreviewTranslation::~PreviewTranslation() {
  if (installed) {
    QCoreApplication::removeTranslator(&translator);
  }
}

void PreviewTranslation::install(const QString& path) {
  if (path.isEmpty()) {
    return;
  }
  // Read as any input of the preview, so that a FIFO, a device or a huge file
  // is refused at once with its reason, where QTranslator::load would block,
  // read without end or answer only no. Loaded from the bytes read, not by
  // name: QTranslator::load(path) would go on to try other names made from it.
  contents = FileAccess::readRegular(path, FileAccess::kSizeLimit);
  if (!translator.load(reinterpret_cast<const uchar*>(contents.constData()),
                       static_cast<int>(contents.size()), QFileInfo(path).absolutePath())) {
    refuse(path, QStringLiteral("not a Qt translation (.qm) file"));
  }
  installed = QCoreApplication::installTranslator(&translator);
}

}  // namespace zu::preview
