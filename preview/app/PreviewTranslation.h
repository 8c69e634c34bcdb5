#pragma once

#include <QByteArray>
#include <QString>
#include <QTranslator>

namespace zu::preview {

// The translation given with --translation, installed for the whole program
// while this object lives.
class PreviewTranslation {
 public:
  PreviewTranslation() = default;
  PreviewTranslation(const PreviewTranslation&) = delete;
  PreviewTranslation& operator=(const PreviewTranslation&) = delete;
  ~PreviewTranslation();

  // Nothing for an empty path. Raises PreviewError with the file status and
  // the reason: a file that cannot be read as FileAccess::readRegular reads
  // says why, one that is read but does not load is no Qt translation.
  void install(const QString& path);

 private:
  // The translator reads from these bytes for as long as it is installed.
  QByteArray contents;
  QTranslator translator;
  bool installed = false;
};

}  // namespace zu::preview
