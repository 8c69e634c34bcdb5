// A run's process group is ended as a whole: what the program started is gone
// once the run is over, whether the program timed out, ended on its own and
// left a child behind, ran under GNU time as the memory test runs the
// preview, or was still running when the test let go of it.
#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QStringList>
#include <cerrno>
#include <functional>
#include <ostream>

#include "tests/process/GroupedProcess.h"

namespace {

using zu::testing::GroupedProcess;

// Whether a process with this id is still there, even as a zombie.
bool exists(qint64 pid) {
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH ||
         QDir(QStringLiteral("/proc/%1").arg(pid)).exists();
}

// The first line the program writes: the id of the process it left hanging.
qint64 hangingChild(GroupedProcess& process) {
  while (!process.canReadLine() && process.waitForReadyRead(GroupedProcess::kTimeoutMilliseconds)) {
  }
  return process.readLine().trimmed().toLongLong();
}

struct HangingCase {
  const char* label;
  QStringList command;  // writes the id of a child that sleeps on
  // Ends the run as a test does; whether it ended in time.
  std::function<void(GroupedProcess&)> end;
  bool endsInTime;
};

void PrintTo(const HangingCase& run, std::ostream* out) { *out << run.label; }

class HangingChildTest : public ::testing::TestWithParam<HangingCase> {};

TEST_P(HangingChildTest, IsGoneOnceTheRunIsOver) {
  qint64 child = 0;
  {
    GroupedProcess process;
    process.start(GetParam().command.first(), GetParam().command.mid(1));
    child = hangingChild(process);
    ASSERT_GT(child, 0);
    ASSERT_TRUE(exists(child));
    GetParam().end(process);
    EXPECT_EQ(
        process.state() == QProcess::NotRunning && process.exitStatus() == QProcess::NormalExit,
        GetParam().endsInTime);
  }
  EXPECT_FALSE(exists(child)) << "process " << child << " outlived its run";
}

void finishWithin100Milliseconds(GroupedProcess& process) { process.finish(100); }

void finishInTime(GroupedProcess& process) { EXPECT_TRUE(process.finish()); }

void letGo(GroupedProcess&) {}

INSTANTIATE_TEST_SUITE_P(
    Runs, HangingChildTest,
    ::testing::Values(
        HangingCase{"TimedOutWithAGrandchildThroughAShell",
                    {"/bin/sh", "-c", "sleep 300 & echo $!; wait"},
                    finishWithin100Milliseconds,
                    false},
        HangingCase{"TimedOutUnderTheTimeProgram",
                    {"/usr/bin/time", "-f", "%M", "/bin/sh", "-c", "echo $$; exec sleep 300"},
                    finishWithin100Milliseconds,
                    false},
        HangingCase{"EndedLeavingAChildThatHoldsItsOutput",
                    {"/bin/sh", "-c", "sleep 300 & echo $!"},
                    finishInTime,
                    true},
        HangingCase{
            "LetGoWhileRunning", {"/bin/sh", "-c", "sleep 300 & echo $!; wait"}, letGo, false}),
    [](const ::testing::TestParamInfo<HangingCase>& info) {
      return std::string(info.param.label);
    });

TEST(GroupedProcessTest, ExecuteGivesTheExitCodeOrMinusOneWhenTimedOut) {
  EXPECT_EQ(GroupedProcess::execute("/bin/sh", {"-c", "exit 3"}), 3);
  EXPECT_EQ(GroupedProcess::execute("/bin/sh", {"-c", "sleep 300"}, 100), -1);
}

TEST(GroupedProcessTest, ProgramThatCannotStartHasNotFinished) {
  GroupedProcess process;
  process.start(QStringLiteral("/nonexistent/program"), QStringList());
  EXPECT_FALSE(process.finish());
  EXPECT_EQ(GroupedProcess::execute(QStringLiteral("/nonexistent/program"), QStringList()), -2);
}

}  // namespace
