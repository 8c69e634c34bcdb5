#pragma once

#include <sys/resource.h>

#include <csignal>

namespace zu::testing {

// Every write of this process fails as on a full file system while it lives:
// a file size limit of 0, with the signal that would end the process ignored.
class NoRoomToWrite {
 public:
  NoRoomToWrite() : oldHandler(std::signal(SIGXFSZ, SIG_IGN)) {
    ::getrlimit(RLIMIT_FSIZE, &oldLimit);
    struct rlimit none = oldLimit;
    none.rlim_cur = 0;
    ::setrlimit(RLIMIT_FSIZE, &none);
  }
  NoRoomToWrite(const NoRoomToWrite&) = delete;
  NoRoomToWrite& operator=(const NoRoomToWrite&) = delete;
  ~NoRoomToWrite() {
    ::setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldHandler);
  }

 private:
  void (*oldHandler)(int);
  struct rlimit oldLimit {};
};

}  // namespace zu::testing
