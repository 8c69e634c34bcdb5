/*
 * Runs a program as a child process under a prepared environment and gathers its exit code and
 * output as text for tests to check.
 */
#include "tests/preview/app/ProgramRun.h"

#include <QProcess>
#include <QRegularExpression>

namespace zu::testing {

QProcessEnvironment programEnvironment(const std::function<void(QProcessEnvironment&)>& changes) {
  QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
  // Set before changes runs, so a caller can still replace or remove it, as deadDisplay does.
  variables.insert("QT_QPA_PLATFORM", "offscreen");
  // The default argument is an empty function, and calling that would throw
  // std::bad_function_call.
  if (changes) {
    changes(variables);
  }
  return variables;
}

QStringList withModule(const QStringList& arguments) {
  return QStringList{"--module", LOGGING_MODULE_PATH} + arguments;
}

QStringList ownLines(const ProgramRun& run) {
  // Split first: without the multiline option, ^ matches only at the start of each string
  // filtered.
  return run.err.split('\n', Qt::SkipEmptyParts)
      .filter(QRegularExpression("^logging-page-preview: "));
}

ProgramRun runProgram(const QString& program, const QStringList& arguments,
                      const std::function<void(QProcessEnvironment&)>& environment,
                      const QString& standardOutput) {
  QProcess process;
  process.setProcessEnvironment(programEnvironment(environment));
  // With the output sent to a file, run.out stays empty.
  if (!standardOutput.isEmpty()) {
    process.setStandardOutputFile(standardOutput);
  }
  process.start(program, arguments);
  process.waitForFinished(60000);
  ProgramRun run;
  // After a crash exitCode() is not valid, so -1 stands in for it.
  run.exitStatus = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.out = QString::fromUtf8(process.readAllStandardOutput());
  run.err = QString::fromUtf8(process.readAllStandardError());
  return run;
}

}  // namespace zu::testing
