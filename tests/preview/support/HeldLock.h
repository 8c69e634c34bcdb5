#pragma once

#include <QString>

namespace zu::testing {

// The lock of the file at path, held by the test as another preview would
// hold it while it saves: an advisory lock on "<path>.lock".
class HeldLock {
 public:
  explicit HeldLock(const QString& path);
  ~HeldLock();
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;

  QString lockPath() const { return lockFile; }
  bool held() const { return handle >= 0; }

 private:
  QString lockFile;
  int handle = -1;
};

}  // namespace zu::testing
