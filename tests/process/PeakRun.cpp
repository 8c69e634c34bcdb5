/*
 * Runs a program under GNU time and gathers its wall time, exit code, error text and the peak
 * written to a temporary file.
 */
#include "tests/process/PeakRun.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace zu::testing {

PeakRun PeakRun::of(const QString& program, const QStringList& arguments,
                    const QProcessEnvironment& environment, int milliseconds) {
  PeakRun run;
  const QTemporaryDir folder;
  const QString report = folder.filePath(QStringLiteral("peak.txt"));
  GroupedProcess process;
  if (!environment.isEmpty()) {
    process.setProcessEnvironment(environment);
  }
  process.setStandardOutputFile(QProcess::nullDevice());
  QElapsedTimer clock;
  clock.start();
  // With -o the peak goes to the file, apart from the program's own standard error.
  process.start(QStringLiteral("/usr/bin/time"),
                QStringList{"-f", "%M", "-o", report, program} + arguments);
  const bool ended = process.finish(milliseconds);
  // Read after finish(), so it also counts the time spent ending the group.
  run.seconds = static_cast<double>(clock.nsecsElapsed()) * 1e-9;
  if (ended && process.exitStatus() == QProcess::NormalExit) {
    run.exitStatus = process.exitCode();
  }
  run.err = QString::fromLocal8Bit(process.readAllStandardError());
  QFile peak(report);
  // With no report to open, the peak stays 0.
  if (peak.open(QIODevice::ReadOnly)) {
    run.peakKiB = peak.readAll().trimmed().toDouble();
  }
  return run;
}

}  // namespace zu::testing
