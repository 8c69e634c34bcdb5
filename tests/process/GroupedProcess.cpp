#include "tests/process/GroupedProcess.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QThread>
#include <cerrno>
#include <csignal>

namespace zu::testing {

namespace {

// Orphans of the processes this one starts become its children rather than
// init's: they stay in its tree, and endGroup() can reap them.
void adoptOrphans() {
  static const bool adopting = ::prctl(PR_SET_CHILD_SUBREAPER, 1) == 0;
  (void)adopting;
}

void leadGroupOfItsOwn() { ::setsid(); }

}  // namespace

GroupedProcess::GroupedProcess() {
  adoptOrphans();
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
  setChildProcessModifier(leadGroupOfItsOwn);
#endif
  // The process id is gone once the program has ended; its group may not be.
  connect(this, &QProcess::started, this, [this] { group = processId(); });
}

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
void GroupedProcess::setupChildProcess() { leadGroupOfItsOwn(); }
#endif

GroupedProcess::~GroupedProcess() { endGroup(); }

bool GroupedProcess::finish(int milliseconds) {
  const bool ended = state() == QProcess::NotRunning || waitForFinished(milliseconds);
  endGroup();
  return ended;
}

void GroupedProcess::endGroup() {
  if (group <= 0) {
    return;
  }
  ::kill(static_cast<pid_t>(-group), SIGKILL);
  if (state() != QProcess::NotRunning) {
    waitForFinished(-1);  // the leader, which QProcess reaps
  }
  reapGroup();
  group = 0;
}

// The leader reaped, the rest of the group die as the kill reaches them, and
// each, once its parent in the group has died, comes to this process to be
// reaped. A zombie still counts as in the group, so the group is gone only
// once all are reaped.
void GroupedProcess::reapGroup() const {
  const auto members = static_cast<pid_t>(-group);
  for (int wait = 0; wait < 10000 && ::kill(members, 0) == 0; ++wait) {
    if (::waitpid(members, nullptr, WNOHANG) <= 0) {
      QThread::usleep(500);
    }
  }
}

int GroupedProcess::execute(const QString& program, const QStringList& arguments,
                            int milliseconds) {
  GroupedProcess process;
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  process.start(program, arguments);
  if (!process.waitForStarted(milliseconds)) {
    return -2;
  }
  if (!process.finish(milliseconds) || process.exitStatus() != QProcess::NormalExit) {
    return -1;
  }
  return process.exitCode();
}

}  // namespace zu::testing
