// A test cut short by CTest's timeout, as a test that hangs is: it starts a
// shell that leaves a child sleeping and ends, writes the child's id to the
// file named by its argument, then hangs until CTest kills it.
#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include "tests/process/GroupedProcess.h"

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  if (argc != 2) {
    return 2;
  }
  zu::testing::GroupedProcess process;
  process.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), QStringLiteral("sleep 300 & echo $!")});
  // The shell ends and its child becomes an orphan; the group is not ended.
  if (!process.waitForFinished(zu::testing::GroupedProcess::kTimeoutMilliseconds)) {
    return 1;
  }
  QFile report(QFile::decodeName(argv[1]));
  if (!report.open(QIODevice::WriteOnly) || report.write(process.readAllStandardOutput()) <= 0) {
    return 1;
  }
  report.close();
  QThread::sleep(300);
  return 0;
}
