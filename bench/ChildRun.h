#pragma once

#include <QStringList>

namespace zu::bench {

// One run of a program as a process of its own, as a script runs the
// preview: its wall time, its exit status and its peak resident memory. The
// memory is what GNU time reports of the program: a process forked from this
// one would count this one's memory as its own until it executes the program
// (Linux keeps the highest resident size over exec), so a small process in
// between forks it.
struct ChildRun {
  double seconds = 0.0;
  int exitStatus = -1;
  double peakMiB = 0.0;

  // Standard output and error go to /dev/null.
  static ChildRun of(const QString& program, const QStringList& arguments);
};

}  // namespace zu::bench
