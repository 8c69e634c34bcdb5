#pragma once

#include <QByteArray>

namespace zu::preview {

// Standard output as the preview writes to it: every byte or a PreviewError
// with the file status, so that a full device or a closed pipe is not a success.
class StandardOutput {
 public:
  static void write(const QByteArray& bytes);
};

}  // namespace zu::preview
