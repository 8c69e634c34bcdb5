/*
 * Runs a program under the time tool in a forked child, blocks until it ends, and collects the
 * results, the peak memory by way of a temporary report file. The argument texts are built before
 * the fork, which leaves the child only to redirect its output and execute.
 */
#include "bench/ChildRun.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <chrono>
#include <vector>

namespace zu::bench {

ChildRun ChildRun::of(const QString& program, const QStringList& arguments) {
  // The process id keeps two benchmark processes from sharing a report; runs within one process
  // reuse the name, so they must follow one another.
  const QString peakPath = QDir::temp().filePath(
      QStringLiteral("child-peak-%1.txt").arg(QCoreApplication::applicationPid()));
  std::vector<QByteArray> texts{
      "/usr/bin/time", "-f", "%M", "-o", QFile::encodeName(peakPath), QFile::encodeName(program)};
  for (const QString& argument : arguments) {
    texts.push_back(argument.toLocal8Bit());
  }
  // Filled only once the texts are complete, because these pointers lead into them.
  std::vector<char*> argv;
  for (QByteArray& text : texts) {
    argv.push_back(text.data());
  }
  argv.push_back(nullptr);
  ChildRun run;
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    const int nowhere = ::open("/dev/null", O_WRONLY);
    ::dup2(nowhere, STDOUT_FILENO);
    ::dup2(nowhere, STDERR_FILENO);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  if (child < 0) {
    return run;
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // 127 also stands for a failed execv; -1 means that the time process itself was ended by a
  // signal.
  run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  QFile report(peakPath);
  if (report.open(QIODevice::ReadOnly)) {
    // The report is in KiB: 51200 becomes 50.0.
    run.peakMiB = report.readAll().trimmed().toDouble() / 1024.0;
  }
  report.remove();
  return run;
}

}  // namespace zu::bench
