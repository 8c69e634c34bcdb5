#include "preview/file/OutputFile.h"

#include <QFile>

#include "preview/file/VariablesFile.h"

namespace zu::preview {

namespace {

bool sameTime(const timespec& one, const timespec& other) {
  return one.tv_sec == other.tv_sec && one.tv_nsec == other.tv_nsec;
}

}  // namespace

bool OutputFile::Seen::operator==(const Seen& other) const {
  if (!exists || !other.exists) {
    return exists == other.exists;
  }
  return device == other.device && inode == other.inode && size == other.size &&
         sameTime(modified, other.modified) && sameTime(changed, other.changed);
}

OutputFile::OutputFile(QString path) : filePath(std::move(path)), seen(look(filePath)) {}

bool OutputFile::write(const VariablesDocument& document) {
  const Seen now = look(filePath);
  if (!(now == seen)) {
    seen = now;
    return false;
  }
  VariablesFile::write(document, filePath);
  seen = look(filePath);
  return true;
}

QString OutputFile::changedMessage() const {
  return QStringLiteral(
             "%1: changed since the preview read it; nothing written, so that the "
             "change is not lost")
      .arg(filePath);
}

OutputFile::Seen OutputFile::look(const QString& path) {
  struct stat status {};
  Seen seen;
  if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
    return seen;
  }
  seen.exists = true;
  seen.device = status.st_dev;
  seen.inode = status.st_ino;
  seen.size = status.st_size;
  seen.modified = status.st_mtim;
  seen.changed = status.st_ctim;
  return seen;
}

}  // namespace zu::preview
