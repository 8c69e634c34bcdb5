#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include "tests/process/GroupedProcess.h"

namespace zu::testing {

// One run of a program as a script runs it, through GNU time: its wall
// time, its exit status and its peak resident memory. time starts the
// program from a process of its own size: one started from this process
// would count this one's memory as its own until it executes the program
// (Linux keeps the highest resident size over exec).
struct PeakRun {
  double seconds = 0.0;
  int exitStatus = -1;  // -1 where it did not exit normally in time
  double peakKiB = 0.0;
  QString err;

  // Standard output goes nowhere; the environment is this process's unless
  // one is given. After milliseconds the run is ended, with its group.
  static PeakRun of(const QString& program, const QStringList& arguments,
                    const QProcessEnvironment& environment = QProcessEnvironment(),
                    int milliseconds = GroupedProcess::kTimeoutMilliseconds);
};

}  // namespace zu::testing
