#include "tests/preview/app/ProgramRun.h"

#include <QProcess>

namespace zu::testing {

ProgramRun runProgram(const QString& program, const QStringList& arguments,
                      const std::function<void(QProcessEnvironment&)>& environment,
                      const QString& standardOutput) {
  QProcess process;
  QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
  variables.insert("QT_QPA_PLATFORM", "offscreen");
  if (environment) {
    environment(variables);
  }
  process.setProcessEnvironment(variables);
  if (!standardOutput.isEmpty()) {
    process.setStandardOutputFile(standardOutput);
  }
  process.start(program, arguments);
  process.waitForFinished(60000);
  ProgramRun run;
  run.exitStatus = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.out = QString::fromUtf8(process.readAllStandardOutput());
  run.err = QString::fromUtf8(process.readAllStandardError());
  return run;
}

}  // namespace zu::testing
