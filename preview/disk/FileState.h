#pragma once

#include <sys/stat.h>

namespace zu::preview {

// What tells one version of a file from another: the file itself (a file put
// in its place is another one), its size and its times, as editors and make
// tell them.
struct FileState {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};

  static FileState of(const struct stat& status);
  // The entry at path, not followed if it is a link; absent where it cannot
  // be looked at.
  static FileState at(int folder, const char* name);

  bool operator==(const FileState& other) const;
  bool operator!=(const FileState& other) const { return !(*this == other); }
  // The same file with the same bytes, whatever its change time: a rename
  // moves the change time of the file it moves.
  bool sameContent(const FileState& other) const;
};

}  // namespace zu::preview
