/*
 * Launches a program with an adjusted copy of this process's environment, waits for it to end, and
 * gathers its exit code and output for tests to check.
 */
#include "tests/preview/app/ProgramRun.h"

#include <QRegularExpression>

#include "tests/process/GroupedProcess.h"

namespace zu::testing {

QProcessEnvironment programEnvironment(const std::function<void(QProcessEnvironment&)>& changes) {
  QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
  variables.insert("QT_QPA_PLATFORM", "offscreen");
  // An empty std::function throws when called. Running after the insert lets changes replace or
  // remove the platform.
  if (changes) {
    changes(variables);
  }
  return variables;
}

QStringList withModule(const QStringList& arguments) {
  return QStringList{"--module", LOGGING_MODULE_PATH} + arguments;
}

QStringList ownLines(const ProgramRun& run) {
  // The ^ drops lines that merely mention the name further in.
  return run.err.split('\n', Qt::SkipEmptyParts)
      .filter(QRegularExpression("^logging-page-preview: "));
}

ProgramRun runProgram(const QString& program, const QStringList& arguments,
                      const std::function<void(QProcessEnvironment&)>& environment,
                      const QString& standardOutput) {
  GroupedProcess process;
  process.setProcessEnvironment(programEnvironment(environment));
  if (!standardOutput.isEmpty()) {
    process.setStandardOutputFile(standardOutput);
  }
  process.start(program, arguments);
  const bool ended = process.finish();
  ProgramRun run;
  // exitCode() is meaningless after a crash, so -1 stays.
  if (ended && process.exitStatus() == QProcess::NormalExit) {
    run.exitStatus = process.exitCode();
  }
  // Empty when standardOutput names a file; bytes that are not UTF-8 become replacement
  // characters.
  run.out = QString::fromUtf8(process.readAllStandardOutput());
  run.err = QString::fromUtf8(process.readAllStandardError());
  return run;
}

}  // namespace zu::testing
