// One opening of the dialog, again and again, with the task allocator failing
// at the first, second, third... allocation of the session until a run needs
// no more than it gets. Every failure must leave as the module's bad_alloc and
// take back every block the session took.
#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <string>

#include "tests/reliability/DialogSession.h"
#include "tests/reliability/SweepReport.h"
#include "tests/support/ScopedAllocationFailure.h"
#include "tests/support/TaskAllocatorProbe.h"

namespace {

using zu::testing::builtModule;
using zu::testing::DialogSession;
using zu::testing::ScopedAllocationFailure;
using zu::testing::SessionPlan;
using zu::testing::TaskAllocatorProbe;

struct RunOutcome {
  bool completed = false;
  std::int64_t allocations = 0;  // successful ones, during the session
};

// One session with `successes` allocations granted and every later one
// refused; negative grants all. Checks what every run must leave behind.
RunOutcome runSession(const SessionPlan& plan, std::int64_t successes) {
  RunOutcome outcome;
  DialogSession session(builtModule(), plan);
  const std::int64_t allocationsBefore = TaskAllocatorProbe::allocations();
  try {
    ScopedAllocationFailure failing(successes);
    session.run();
    outcome.completed = true;
  } catch (const std::bad_alloc& error) {
    EXPECT_STREQ(error.what(), "bad allocation");
  } catch (const std::exception& error) {
    ADD_FAILURE() << "the allocation failure came out as another exception: " << error.what();
  } catch (...) {
    ADD_FAILURE() << "the allocation failure came out as something that is no std::exception";
  }
  outcome.allocations = TaskAllocatorProbe::allocations() - allocationsBefore;
  session.closeExpectingNothingLeft();
  return outcome;
}

class AllocationFailureSweepTest : public ::testing::TestWithParam<SessionPlan> {
 protected:
  static void SetUpTestSuite() { zu::testing::buildModuleStatics(builtModule()); }
};

TEST_P(AllocationFailureSweepTest, CleanSessionAllocatesAndSwitchesPanes) {
  DialogSession session(builtModule(), GetParam());
  const std::int64_t before = TaskAllocatorProbe::allocations();
  session.run();
  EXPECT_GT(TaskAllocatorProbe::allocations(), before);
  // The event made the page load and save once more, before the host's saves.
  const auto setCalls = session.host.log.callsTo("set");
  EXPECT_EQ(std::count(setCalls.begin(), setCalls.end(), "addGroup Logging"), 2);
  EXPECT_EQ(std::count(setCalls.begin(), setCalls.end(), "removeGroup Logging"), 1);
}

TEST_P(AllocationFailureSweepTest, EveryAllocationOfTheSessionFailsCleanly) {
  const RunOutcome clean = runSession(GetParam(), -1);
  ASSERT_TRUE(clean.completed);
  ASSERT_GT(clean.allocations, 0);

  std::int64_t failurePoints = 0;
  for (std::int64_t granted = 0; granted <= clean.allocations; ++granted) {
    SCOPED_TRACE("allocations granted: " + std::to_string(granted));
    const RunOutcome run = runSession(GetParam(), granted);
    EXPECT_EQ(run.allocations, granted);
    if (run.completed) {
      EXPECT_EQ(granted, clean.allocations) << "the session finished with fewer allocations";
      break;
    }
    ++failurePoints;
  }
  EXPECT_EQ(failurePoints, clean.allocations);
  zu::testing::reportFailurePoints("allocation_failure", failurePoints);
}

INSTANTIATE_TEST_SUITE_P(Sessions, AllocationFailureSweepTest,
                         ::testing::ValuesIn(zu::testing::sessionPlans()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
