// One opening of the dialog, again and again, with the fake host throwing from
// its first, second, third... call. The host's exception must reach the
// caller as it was thrown, and the page must leave nothing behind.
#include <gtest/gtest.h>

#include <string>

#include "tests/reliability/DialogSession.h"
#include "tests/reliability/SweepReport.h"
#include "tests/support/HostFailure.h"
#include "tests/support/TaskAllocatorProbe.h"

namespace {

using zu::testing::builtModule;
using zu::testing::DialogSession;
using zu::testing::HostFailure;
using zu::testing::SessionPlan;
using zu::testing::TaskAllocatorProbe;

class HostFailureSweepTest : public ::testing::TestWithParam<SessionPlan> {
 protected:
  static void SetUpTestSuite() { zu::testing::buildModuleStatics(builtModule()); }
};

enum class Ending { Completed, HostFailurePassed, OtherException };

// Runs one session whose host fails at its `ordinal`-th call (0: never) and
// tells how it ended. Checks what every run must leave behind.
Ending runSession(const SessionPlan& plan, std::size_t ordinal) {
  DialogSession session(builtModule(), plan);
  session.host.log.throwAtCall(ordinal);
  Ending ending = Ending::OtherException;
  try {
    session.run();
    ending = Ending::Completed;
  } catch (const HostFailure& failure) {
    ending = Ending::HostFailurePassed;
    const auto& calls = session.host.log.calls();
    EXPECT_EQ(calls.size(), ordinal) << "the page went on calling the host after it failed";
    if (calls.size() >= ordinal && ordinal > 0) {
      EXPECT_EQ(std::string(failure.what()), "host failed at " + calls[ordinal - 1]);
    }
  } catch (const std::exception& error) {
    ADD_FAILURE() << "the host's exception was replaced by: " << error.what();
  } catch (...) {
    ADD_FAILURE() << "the host's exception was replaced by something that is no std::exception";
  }
  session.host.log.throwNever();
  session.closeExpectingNothingLeft();
  return ending;
}

TEST_P(HostFailureSweepTest, EveryHostCallOfTheSessionMayThrow) {
  std::size_t hostCalls = 0;
  {
    DialogSession clean(builtModule(), GetParam());
    clean.run();
    hostCalls = clean.host.log.size();
  }
  ASSERT_GT(hostCalls, 0u);

  std::size_t failurePoints = 0;
  for (std::size_t ordinal = 1; ordinal <= hostCalls; ++ordinal) {
    SCOPED_TRACE("host call " + std::to_string(ordinal) + " throws");
    const Ending ending = runSession(GetParam(), ordinal);
    EXPECT_NE(ending, Ending::Completed) << "the host's failure was swallowed";
    failurePoints += ending == Ending::HostFailurePassed ? 1 : 0;
  }
  SCOPED_TRACE("one call past the session");
  EXPECT_EQ(runSession(GetParam(), hostCalls + 1), Ending::Completed);
  EXPECT_EQ(failurePoints, hostCalls);
  zu::testing::reportFailurePoints("host_exception", static_cast<std::int64_t>(failurePoints));
}

INSTANTIATE_TEST_SUITE_P(Sessions, HostFailureSweepTest,
                         ::testing::ValuesIn(zu::testing::sessionPlans()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
