#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>

namespace zu::testing {

// How a program run as a process ended: its exit code, or -1 where it did
// not exit normally or in time, and what it wrote.
struct ProgramRun {
  int exitStatus = -1;
  QString out;
  QString err;
};

// This process's environment with the offscreen platform chosen, then what
// changes does to it.
QProcessEnvironment programEnvironment(
    const std::function<void(QProcessEnvironment&)>& changes = {});

// The arguments after the preview's choice of the Logging page module.
QStringList withModule(const QStringList& arguments);

// The lines of the run's standard error that the preview starts with its name.
QStringList ownLines(const ProgramRun& run);

// Runs program with arguments on the offscreen platform, unless environment
// changes say otherwise; standardOutput: a file its standard output goes to.
// The program and all it started are ended once it has ended or its time is
// up (GroupedProcess).
ProgramRun runProgram(const QString& program, const QStringList& arguments,
                      const std::function<void(QProcessEnvironment&)>& environment = {},
                      const QString& standardOutput = QString());

}  // namespace zu::testing
