#pragma once

#include <QStringList>

namespace zu::bench {

// One run of a program as a process of its own, as a script runs the
// preview: its wall time, its exit status and its peak resident memory (the
// kernel's count for that one child, from wait4).
struct ChildRun {
  double seconds = 0.0;
  int exitStatus = -1;
  double peakMiB = 0.0;

  // Standard output and error go to /dev/null.
  static ChildRun of(const QString& program, const QStringList& arguments);
};

}  // namespace zu::bench
