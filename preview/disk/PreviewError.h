#pragma once

#include <QString>
#include <stdexcept>

namespace zu::preview {

// A failure the preview reports in one line and ends on, with its exit status.
class PreviewError : public std::runtime_error {
 public:
  // A variables or translation file that cannot be read, parsed or written.
  static constexpr int kFileStatus = 1;
  // A module that cannot be loaded or offers no page.
  static constexpr int kModuleStatus = 2;
  // A page operation that raised an exception.
  static constexpr int kPageStatus = 3;
  // A command line the preview does not take, as EX_USAGE of <sysexits.h>.
  static constexpr int kUsageStatus = 64;

  PreviewError(const QString& message, int exitStatus)
      : std::runtime_error(message.toStdString()), status(exitStatus) {}

  QString message() const { return QString::fromStdString(what()); }
  int exitStatus() const { return status; }

 private:
  int status;
};

}  // namespace zu::preview
