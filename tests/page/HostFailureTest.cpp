// What the page does when the host fails, and when it is called before its
// widgets exist: exceptions other than an absent property pass to the caller,
// and every name made for a call is freed.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QStackedWidget>
#include <cctype>
#include <functional>
#include <ostream>
#include <string>

#include "tests/page/PageHarness.h"
#include "tests/support/FakeDialogEvent.h"
#include "tests/support/HostFailure.h"
#include "tests/support/TaskAllocatorProbe.h"

namespace {

using zu::testing::FakeDialogEvent;
using zu::testing::HostFailure;
using zu::testing::PageHarness;
using zu::testing::PageTree;
using zu::testing::TaskAllocatorProbe;

using Step = std::function<void(PageHarness&)>;

void deliverKindOne(PageHarness& harness) {
  FakeDialogEvent event(harness.host.log, 1, &harness.host.set);
  harness.host.events().deliver(event);
}

struct Scenario {
  const char* name;
  Step setUp;  // after createWidgets, before the log is cleared
  Step operation;
};

void PrintTo(const Scenario& row, std::ostream* out) { *out << row.name; }

std::string scenarioName(const ::testing::TestParamInfo<Scenario>& info) { return info.param.name; }

// One run of the scenario on a page of its own; the ordinal-th host call of
// the operation throws, or none when it is 0. Returns the calls the operation
// made, and checks the task allocator is back where it started.
std::size_t runScenario(const Scenario& scenario, std::size_t failingCall) {
  PageHarness harness;
  harness.build();
  scenario.setUp(harness);
  harness.host.log.clear();
  // Taken after setUp, so what the page already holds belongs to the baseline and the later
  // comparison sees just what the operation left behind.
  const std::int64_t liveBefore = TaskAllocatorProbe::liveBlocks();
  if (failingCall == 0) {
    EXPECT_NO_THROW(scenario.operation(harness));
  } else {
    // The ordinal counts from the clear above: with 3, the first two host calls of the operation
    // succeed and the third throws.
    harness.host.log.throwAtCall(failingCall);
    EXPECT_THROW(scenario.operation(harness), HostFailure)
        << "call " << failingCall << ": " << harness.host.log.calls().back();
  }
  // Checked while the harness is still alive, so a name that is freed no sooner than the page
  // itself counts as a leak.
  EXPECT_EQ(TaskAllocatorProbe::liveBlocks(), liveBefore) << "failing call " << failingCall;
  return harness.host.log.size();
}

class HostFailureTest : public ::testing::TestWithParam<Scenario> {};

TEST_P(HostFailureTest, EveryFailingHostCallPassesOutAndFreesTheNames) {
  // The run without a failure counts the host calls, and that count bounds the loop. Help, for
  // one, makes three (environment, inManagerTool, showHelp), so it runs once undisturbed and then
  // with call 1, 2 and 3 failing. Each run builds a fresh page, so no failure affects the next.
  const std::size_t calls = runScenario(GetParam(), 0);
  ASSERT_GT(calls, 0u);
  for (std::size_t failing = 1; failing <= calls; ++failing) {
    runScenario(GetParam(), failing);
  }
}

void nothing(PageHarness&) {}

Step loaded(int kind) {
  return [kind](PageHarness& h) { h.loadKind(kind); };
}

void load(PageHarness& h) { h.page().load(&h.host.set); }
void saveEnabled(PageHarness& h) { h.page().save(&h.host.set, true); }
void saveDisabled(PageHarness& h) { h.page().save(&h.host.set, false); }
void help(PageHarness& h) { h.page().help(); }

// An event of kind 1 after the variable's type changed from one kind to another.
Step typeChanged(int from, int to) {
  return [from, to](PageHarness& h) {
    // loadKind makes the page show the pane for the first kind; setKind then changes just what the
    // host answers, so the page finds out about the second kind when the event arrives.
    h.host.set.putGroup("Logging");
    h.loadKind(from);
    h.setKind(to);
  };
}

// Kinds 0 and 11 belong to different indexes of the outer stack, 0 and 1. Kinds 1 and 11 share
// outer index 1 and differ in the inner stack, so that change of type keeps the outer choice.
INSTANTIATE_TEST_SUITE_P(
    Operations, HostFailureTest,
    ::testing::Values(Scenario{"LoadAnalog",
                               [](PageHarness& h) {
                                 h.setKind(1);
                                 h.host.set.put("Logging:LogData", false);
                               },
                               load},
                      Scenario{"LoadString",
                               [](PageHarness& h) {
                                 h.setKind(11);
                                 h.host.set.put("Logging:LogFormat", std::string("Binary"));
                                 h.host.set.put("Logging:LogEvents", true);
                               },
                               load},
                      Scenario{"LoadCustom", [](PageHarness& h) { h.setKind(0); }, load},
                      Scenario{"SaveAnalog", loaded(1), saveEnabled},
                      Scenario{"SaveString", loaded(11), saveEnabled},
                      Scenario{"SaveCustom", loaded(0), saveEnabled},
                      Scenario{"SaveDisabled", loaded(1), saveDisabled},
                      Scenario{"EventSwitchingPanes", typeChanged(0, 11), deliverKindOne},
                      Scenario{"EventWithoutChange", typeChanged(1, 11), deliverKindOne},
                      Scenario{"Help", nothing, help}),
    scenarioName);

TEST(HostFailureStateTest, FailingLoadKeepsThePanesAndWidgetsAlreadySet) {
  PageHarness harness;
  harness.build();
  // Kind 0 puts the outer stack at 0, so index 1 at the end proves that the failing load moved it.
  harness.loadKind(0);
  harness.setKind(11);
  harness.host.set.put("Logging:LogData", false);
  // This is the last read of a load for kind 11, so the panes are chosen and LogData has reached
  // the group box before the throw.
  harness.host.log.throwOn("set.getBool Logging:LogEvents");
  EXPECT_THROW(harness.page().load(&harness.host.set), HostFailure);
  const PageTree tree = harness.tree();
  EXPECT_EQ(tree.paneStack->currentIndex(), 1);
  EXPECT_EQ(tree.typedPaneStack->currentIndex(), 1);
  EXPECT_FALSE(tree.logData->isChecked());
}

TEST(HostFailureStateTest, FailingSaveLeavesTheGroupAndEarlierWritesInTheSet) {
  PageHarness harness;
  harness.build();
  harness.loadKind(1);
  // The last write of a save is the one that fails. Nothing is rolled back: the group, ValueRes
  // and LogData stay, while LogEvents is missing because the fake throws before it stores.
  harness.host.log.throwOn("set.setBool Logging:LogEvents");
  EXPECT_THROW(harness.page().save(&harness.host.set, true), HostFailure);
  EXPECT_EQ(harness.host.set.groups().count("Logging"), 1u);
  EXPECT_TRUE(harness.host.set.has("Logging:ValueRes"));
  EXPECT_TRUE(harness.host.set.has("Logging:LogData"));
  EXPECT_FALSE(harness.host.set.has("Logging:LogEvents"));
}

struct EarlyCall {
  const char* name;
  Step call;
};

void PrintTo(const EarlyCall& row, std::ostream* out) { *out << row.name; }

std::string earlyCallName(const ::testing::TestParamInfo<EarlyCall>& info) {
  return info.param.name;
}

const EarlyCall kEarlyCalls[] = {
    {"Load", load},
    {"SaveEnabled", saveEnabled},
    {"SaveDisabled", saveDisabled},
    {"Event",
     [](PageHarness& h) {
       FakeDialogEvent event(h.host.log, 1, &h.host.set);
       // Handed straight to the listener, so the event reaches the page even though createWidgets
       // has not registered it with the host's events.
       h.listener().handleEvent(&event);
     }},
    {"Help", [](PageHarness& h) { EXPECT_FALSE(h.page().help()); }},
};

// Before createWidgets the page has nothing to work on: each call does nothing,
// asks the host nothing and raises nothing.
class BeforeCreateWidgetsTest : public ::testing::TestWithParam<EarlyCall> {};

TEST_P(BeforeCreateWidgetsTest, DoesNothingAndRaisesNothing) {
  PageHarness harness;
  harness.setKind(1);
  // A save with enabled false would remove this group, so the count of 1 at the end shows that the
  // page left the set alone.
  harness.host.set.putGroup("Logging");
  EXPECT_NO_THROW(GetParam().call(harness));
  EXPECT_TRUE(harness.host.log.calls().empty());
  EXPECT_EQ(harness.host.set.groups().count("Logging"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Calls, BeforeCreateWidgetsTest, ::testing::ValuesIn(kEarlyCalls),
                         earlyCallName);

// After a createWidgets that failed, the tree never reached the container: the
// page loads, saves and follows events no more than before createWidgets.
class AfterFailedCreateWidgetsTest
    : public ::testing::TestWithParam<std::tuple<std::string, EarlyCall>> {};

// "SaveEnabled_after_enum_values": the early call, then the host call that failed.
std::string afterFailedCallName(
    const ::testing::TestParamInfo<std::tuple<std::string, EarlyCall>>& info) {
  std::string name = std::string(std::get<1>(info.param).name) + "_after_";
  // gtest takes letters, digits and underscores in a parameter name, so "catalog.group Logging"
  // turns into "catalog_group_Logging". The cast is needed because isalnum is undefined for
  // negative char values.
  for (const char character : std::get<0>(info.param)) {
    name += std::isalnum(static_cast<unsigned char>(character)) != 0 ? character : '_';
  }
  return name;
}

TEST_P(AfterFailedCreateWidgetsTest, DoesNothingAndRaisesNothing) {
  const auto& [failingCall, early] = GetParam();
  PageHarness harness;
  harness.host.log.throwOn(failingCall);
  EXPECT_THROW(harness.page().createWidgets(harness.host.container.get()), HostFailure);
  harness.setKind(1);
  harness.host.set.putGroup("Logging");
  harness.host.log.clear();
  EXPECT_NO_THROW(early.call(harness));
  EXPECT_TRUE(harness.host.log.calls().empty());
  EXPECT_EQ(harness.host.container->layout(), nullptr);
}

// The end pointer stops after the fourth entry and so leaves out Help, whose result differs here
// and has its own test below: two failures times four calls make eight cases. The bound goes by
// position, so it has to be looked at again when kEarlyCalls changes.
INSTANTIATE_TEST_SUITE_P(Calls, AfterFailedCreateWidgetsTest,
                         ::testing::Combine(::testing::Values(std::string("catalog.group Logging"),
                                                              std::string("enum.values")),
                                            ::testing::ValuesIn(kEarlyCalls, kEarlyCalls + 4)),
                         afterFailedCallName);

TEST(AfterFailedCreateWidgetsHelpTest, HelpStillAsksTheHost) {
  PageHarness harness;
  harness.host.log.throwOn("catalog.group Logging");
  EXPECT_THROW(harness.page().createWidgets(harness.host.container.get()), HostFailure);
  harness.host.log.clear();
  // Before createWidgets help returns false; after a failed one it returns true, since it needs
  // the host but none of the widgets.
  EXPECT_TRUE(harness.page().help());
  EXPECT_EQ(harness.host.log.callsTo("host").back(), "showHelp logging_page.html quillon.chm");
}

}  // namespace
