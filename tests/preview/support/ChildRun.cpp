/*
 * Runs a callable in a forked copy of the process and brings its text back through a pipe. The
 * child writes its text once and exits, while the parent reads until the pipe closes or the time
 * runs out. In the latter case the parent kills the child, and it then reaps it to learn which
 * signal, if any, ended it.
 */
#include "tests/preview/support/ChildRun.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <exception>

namespace zu::testing {

namespace {

// The child's part: become user, run body, say what it gave; never returns.
[[noreturn]] void runChild(int out, const std::function<QString()>& body,
                           std::optional<uid_t> user) {
  QString said;
  // The order matters: once setuid has given up root, the groups and the group id can no longer be
  // changed.
  if (user && (::setgroups(0, nullptr) != 0 || ::setgid(*user) != 0 || ::setuid(*user) != 0)) {
    said = QStringLiteral("cannot become uid %1").arg(*user);
  } else {
    try {
      said = body();
    } catch (const std::exception& failure) {
      said = QString::fromUtf8(failure.what());
    }
  }
  // The _exit below ends the copy without running exit handlers inherited from the parent.
  const QByteArray bytes = said.toUtf8();
  (void)!::write(out, bytes.constData(), static_cast<size_t>(bytes.size()));
  ::_exit(0);
}

// What the child writes until it closes its end; false where the time ran out.
bool readUntilClosed(int in, const QDeadlineTimer& deadline, QByteArray& said) {
  for (;;) {
    pollfd ready{in, POLLIN, 0};
    if (::poll(&ready, 1, static_cast<int>(deadline.remainingTime())) <= 0) {
      return false;
    }
    char block[4096];
    const ssize_t got = ::read(in, block, sizeof block);
    // End of file also comes when the child dies by a signal, so a crash is not taken for a
    // timeout.
    if (got <= 0) {
      return true;
    }
    said.append(block, static_cast<int>(got));
  }
}

}  // namespace

ChildEnd runInChild(const std::function<QString()>& body, int timeoutMs,
                    std::optional<uid_t> user) {
  int pipe[2];
  if (::pipe2(pipe, O_CLOEXEC) != 0) {
    return {false, 0, QStringLiteral("no pipe")};
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe[0]);
    runChild(pipe[1], body, user);
  }
  ::close(pipe[1]);
  // With the parent's own write end closed, the child's exit is what brings end of file.
  ChildEnd end;
  QByteArray said;
  end.timedOut = child < 0 || !readUntilClosed(pipe[0], QDeadlineTimer(timeoutMs), said);
  ::close(pipe[0]);
  if (child > 0) {
    if (end.timedOut) {
      ::kill(child, SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  }
  end.said = QString::fromUtf8(said);
  return end;
}

}  // namespace zu::testing
