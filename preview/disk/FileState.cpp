/*
 * Takes the identity, size and times of a file from a stat result and compares two such snapshots.
 * Both comparisons rest on sameContent; operator== adds the change time.
 */
#include "preview/disk/FileState.h"

#include <fcntl.h>

namespace zu::preview {

namespace {

bool sameTime(const timespec& one, const timespec& other) {
  return one.tv_sec == other.tv_sec && one.tv_nsec == other.tv_nsec;
}

}  // namespace

FileState FileState::of(const struct stat& status) {
  FileState state;
  state.exists = true;
  state.device = status.st_dev;
  state.inode = status.st_ino;
  state.size = status.st_size;
  state.modified = status.st_mtim;
  state.changed = status.st_ctim;
  return state;
}

FileState FileState::at(int folder, const char* name) {
  struct stat status {};
  // With AT_SYMLINK_NOFOLLOW a link is described by its own inode, size and times.
  if (::fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
    return FileState();
  }
  return of(status);
}

bool FileState::sameContent(const FileState& other) const {
  if (!exists || !other.exists) {
    // Two absent files match; an absent one never matches a present one.
    return exists == other.exists;
  }
  return device == other.device && inode == other.inode && size == other.size &&
         sameTime(modified, other.modified);
}

bool FileState::operator==(const FileState& other) const {
  // Absent states carry no times worth comparing, so the change time counts only for files that
  // exist.
  return sameContent(other) && (!exists || sameTime(changed, other.changed));
}

}  // namespace zu::preview
