#pragma once

#include <QString>

namespace zu::preview {

// The module file as the dynamic loader will map it. The loader trusts the
// ELF headers: a truncated or damaged file makes it read past the end of
// its mapping and the process dies of SIGBUS. Checking the headers against
// the file's size first turns that into an error like any other.
class ModuleImage {
 public:
  // Raises PreviewError with the module status naming the file and the fault,
  // for an entry that is no regular file too, and for a path that names
  // nothing, for which the loader would try names of its own. Does nothing
  // where the system has no ELF.
  static void check(const QString& path);
};

}  // namespace zu::preview
