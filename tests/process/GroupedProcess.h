#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace zu::testing {

// A program run as a process that leads a process group of its own, which
// whatever it starts joins. Ending the group ends them all, however deep:
// finish() does so once the program has ended or its time is up, and the
// destructor does so too, so that a test that returns early (a failed
// ASSERT) or is cut short leaves nothing running. This process adopts the
// orphans of what it starts, so that they stay in its tree of processes,
// where CTest ends them on its own timeout, and are reaped here.
class GroupedProcess : public QProcess {
 public:
  // Longer than any run of a test should take, and well within the TIMEOUT
  // that CTest gives a test that starts processes.
  static constexpr int kTimeoutMilliseconds = 60000;

  GroupedProcess();
  ~GroupedProcess() override;
  GroupedProcess(const GroupedProcess&) = delete;
  GroupedProcess& operator=(const GroupedProcess&) = delete;

  // Waits up to milliseconds for the program to end, then ends its group;
  // false when the time ran out first, or the program never started.
  bool finish(int milliseconds = kTimeoutMilliseconds);
  // Kills every process of the group and returns once none is left.
  void endGroup();

  // As QProcess::execute: the exit code, or -1 when the program did not
  // exit normally within milliseconds (-2 when it could not start).
  static int execute(const QString& program, const QStringList& arguments,
                     int milliseconds = kTimeoutMilliseconds);

 private:
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
  void setupChildProcess() override;
#endif
  void reapGroup() const;

  qint64 group = 0;
};

}  // namespace zu::testing
