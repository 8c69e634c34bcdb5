#include "preview/PreviewTranslation.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include "preview/PreviewError.h"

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
  // QTranslator::load answers only yes or no; opening the file first gets
  // the system's reason for a file that is missing or not readable.
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    refuse(path, file.errorString());
  }
  // Loaded from the bytes read, not by name: QTranslator::load(path) would
  // go on to try other names made from it.
  contents = file.readAll();
  if (!translator.load(reinterpret_cast<const uchar*>(contents.constData()),
                       static_cast<int>(contents.size()), QFileInfo(path).absolutePath())) {
    refuse(path, QStringLiteral("not a Qt translation (.qm) file"));
  }
  installed = QCoreApplication::installTranslator(&translator);
}

}  // namespace zu::preview
