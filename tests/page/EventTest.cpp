// handleEvent: the page follows a change of the variable's data type only when
// the other outer pane is due, and then reloads and saves through its own
// page interface.
#include <gtest/gtest.h>

#include <QStackedWidget>
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "tests/page/PageHarness.h"
#include "tests/page/TypeOfKind.h"
#include "tests/support/FakeDialogEvent.h"

namespace {

using zu::testing::FakeDialogEvent;
using zu::testing::kindCall;
using zu::testing::loadCalls;
using zu::testing::PageHarness;
using zu::testing::PageTree;
using zu::testing::saveCalls;
using zu::testing::Shown;
using zu::testing::TypeOfKind;

// Holds a page with built widgets and a recording host. A test calls changeType first and deliver
// second: the event matters only while the pane on show and the variable's type may disagree.
class EventTest : public ::testing::Test {
 protected:
  void SetUp() override { harness.build(); }

  // Shows the pane of `from`, then gives the variable the type `to`.
  void changeType(TypeOfKind from, TypeOfKind to, bool withGroup = true) {
    if (withGroup) {
      harness.host.set.putGroup("Logging");
    }
    // The tests compare the whole log from the event's first call on, so nothing done up to there
    // may leave a call in it.
    harness.loadKind(from.kind, from.customOnly);
    // Only the variable changes here; the page has not been told and still shows the pane of
    // `from`.
    harness.setKind(to.kind, to.customOnly);
    // Connected last, so a page.load or page.save in the log comes from the event and not from the
    // load above.
    harness.recording->log = &harness.host.log;
  }

  void deliver(int kind) {
    // The event lives only for this delivery, and a delivery made from inside another one gets an
    // event of its own.
    FakeDialogEvent event(harness.host.log, kind, &harness.host.set);
    harness.host.events().deliver(event);
  }

  std::size_t count(const std::string& call) const {
    const std::vector<std::string>& calls = harness.host.log.calls();
    // Compares whole entries, arguments included: "set.setBool Logging:LogData" does not count as
    // "set.setBool Logging:LogEvents".
    return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), call));
  }

  PageHarness harness;
};

class OtherEventKindTest : public EventTest, public ::testing::WithParamInterface<int> {};

TEST_P(OtherEventKindTest, MakesNoCallOnTheSet) {
  // A change from kind 0 to 1 would switch the outer pane on an event of kind 1, so the index
  // staying 0 shows that the event's kind decided.
  changeType({0, false}, {1, false});
  deliver(GetParam());
  EXPECT_EQ(harness.host.log.calls(), std::vector<std::string>{"event.kind"});
  EXPECT_EQ(harness.tree().paneStack->currentIndex(), 0);
}

// 0 and 2 lie on either side of 1, the event kind the page follows.
INSTANTIATE_TEST_SUITE_P(Kinds, OtherEventKindTest, ::testing::Values(0, 2, 11, -1));

TEST_F(EventTest, SetWithoutTheGroupChangesNothing) {
  changeType({0, false}, {1, false}, false);
  deliver(1);
  // The list ends at the group check: without the group the variable's type is not even asked for.
  const std::vector<std::string> expected = {"event.kind", "event.propertySet",
                                             "set.hasGroup Logging"};
  EXPECT_EQ(harness.host.log.calls(), expected);
  EXPECT_EQ(harness.tree().paneStack->currentIndex(), 0);
}

class NullEventSetTest : public EventTest, public ::testing::WithParamInterface<bool> {};

TEST_P(NullEventSetTest, EventWithoutASetIsIgnored) {
  const bool nullAddress = GetParam();
  changeType({0, false}, {1, false});
  // propertySet returns a pointer to a pointer, so the set can be absent at two levels. With true
  // the address itself is null although a set exists; with false the address is there and the set
  // behind it is null.
  FakeDialogEvent event(harness.host.log, 1, nullAddress ? &harness.host.set : nullptr);
  event.setNullAddress(nullAddress);
  harness.host.events().deliver(event);
  const std::vector<std::string> expected = {"event.kind", "event.propertySet"};
  EXPECT_EQ(harness.host.log.calls(), expected);
  EXPECT_EQ(harness.tree().paneStack->currentIndex(), 0);
}

INSTANTIATE_TEST_SUITE_P(NullAddressOrNullSet, NullEventSetTest, ::testing::Bool());

// The calls of an event of kind 1 up to the comparison of the outer index.
std::vector<std::string> comparisonCalls(TypeOfKind to) {
  // The event is asked for its set twice, once for the group check and again for the type. The
  // last call turns the type into its kind and custom-only flag, from which the outer index
  // follows.
  return {"event.kind",   "event.propertySet", "set.hasGroup Logging",          "event.propertySet",
          "set.dataType", "host.environment",  kindCall(to.kind, to.customOnly)};
}

struct SameOuterCase {
  TypeOfKind from;
  TypeOfKind to;
  int innerIndex;  // kept from `from`
};

// GoogleTest finds this by the argument's namespace and uses it to print the row when a case
// fails.
void PrintTo(const SameOuterCase& row, std::ostream* out) {
  PrintTo(row.from, out);
  *out << " to ";
  PrintTo(row.to, out);
}

class SameOuterPaneTest : public EventTest, public ::testing::WithParamInterface<SameOuterCase> {};

TEST_P(SameOuterPaneTest, ChangesAndWritesNothing) {
  const SameOuterCase& change = GetParam();
  changeType(change.from, change.to);
  const int outer = harness.tree().paneStack->currentIndex();
  deliver(1);
  // Nothing follows the comparison: no page.load, no page.save and no write to the set.
  EXPECT_EQ(harness.host.log.calls(), comparisonCalls(change.to));
  EXPECT_EQ(harness.tree().paneStack->currentIndex(), outer);
  // The inner pane stays that of `from`, even where the new type on its own would show the other
  // one.
  EXPECT_EQ(harness.tree().typedPaneStack->currentIndex(), change.innerIndex);
}

// Kinds 1 and 11 without the custom-only flag share outer pane 1 and differ in the inner one, 0
// and 1. So a change from 1 to 11 keeps inner index 0. The other types here all belong to outer
// pane 0.
INSTANTIATE_TEST_SUITE_P(Types, SameOuterPaneTest,
                         ::testing::Values(SameOuterCase{{1, false}, {11, false}, 0},
                                           SameOuterCase{{11, false}, {1, false}, 1},
                                           SameOuterCase{{1, false}, {1, false}, 0},
                                           SameOuterCase{{0, false}, {2, false}, 0},
                                           SameOuterCase{{11, true}, {12, false}, 0},
                                           SameOuterCase{{0, false}, {1, true}, 0}));

// `shown` selects the load and save calls expected for the new type, and `outerIndex` is the outer
// pane that must be on show afterwards.
struct OtherOuterCase {
  TypeOfKind from;
  TypeOfKind to;
  Shown shown;
  int outerIndex;
};

void PrintTo(const OtherOuterCase& row, std::ostream* out) {
  PrintTo(row.from, out);
  *out << " to ";
  PrintTo(row.to, out);
}

class OtherOuterPaneTest : public EventTest,
                           public ::testing::WithParamInterface<OtherOuterCase> {};

TEST_P(OtherOuterPaneTest, ReloadsThenSavesOnceThroughThePageInterface) {
  const OtherOuterCase& change = GetParam();
  changeType(change.from, change.to);
  deliver(1);

  std::vector<std::string> expected = comparisonCalls(change.to);
  // The page asks the event for its set afresh before the load and again before the save, which
  // makes four times in all with the two of the comparison.
  expected.insert(expected.end(), {"event.propertySet", "page.load"});
  // The expected calls are those of the new type, since the reload reads the variable as it now
  // is.
  const std::vector<std::string> reload =
      loadCalls(change.to.kind, change.to.customOnly, change.shown);
  expected.insert(expected.end(), reload.begin(), reload.end());
  expected.insert(expected.end(), {"event.propertySet", "page.save true"});
  const std::vector<std::string> save = saveCalls(change.shown);
  expected.insert(expected.end(), save.begin(), save.end());
  EXPECT_EQ(harness.host.log.calls(), expected);
  EXPECT_EQ(harness.tree().paneStack->currentIndex(), change.outerIndex);
  // The log names the property but not its value, so the value is checked in the set itself.
  EXPECT_EQ(harness.host.set.get<bool>("Logging:LogEvents"), true);
}

// The last row keeps kind 11 and changes only the custom-only flag, which is enough to move from
// outer pane 1 to 0.
INSTANTIATE_TEST_SUITE_P(
    Types, OtherOuterPaneTest,
    ::testing::Values(OtherOuterCase{{0, false}, {1, false}, Shown::Analog, 1},
                      OtherOuterCase{{0, false}, {11, false}, Shown::String, 1},
                      OtherOuterCase{{1, true}, {11, false}, Shown::String, 1},
                      OtherOuterCase{{1, false}, {0, false}, Shown::Custom, 0},
                      OtherOuterCase{{11, false}, {12, false}, Shown::Custom, 0},
                      OtherOuterCase{{11, false}, {11, true}, Shown::Custom, 0}));

struct NestedCase {
  TypeOfKind from;
  TypeOfKind to;
  const char* during;  // the property call from inside which the host delivers again
};

void PrintTo(const NestedCase& row, std::ostream* out) {
  PrintTo(row.from, out);
  *out << " to ";
  PrintTo(row.to, out);
  *out << " again during " << row.during;
}

class NestedEventTest : public EventTest, public ::testing::WithParamInterface<NestedCase> {};

TEST_P(NestedEventTest, EventFromInsideTheReloadOrSaveDoesNothing) {
  const NestedCase& nested = GetParam();
  changeType(nested.from, nested.to);
  // The nested event is delivered while the named property call is still running, so the page is
  // entered again halfway through its own load or save.
  harness.host.log.runOn(nested.during, [this] { deliver(1); });
  deliver(1);
  // One for the outer event and one for the nested one. A count of 1 would mean that the call in
  // `during` was never made and the row tested nothing.
  EXPECT_EQ(count("event.kind"), 2u);
  // The nested event adds no load or save of its own, and the outer one still completes both in
  // order.
  EXPECT_EQ(harness.host.log.callsTo("page"), (std::vector<std::string>{"load", "save true"}));
  EXPECT_EQ(count("set.setBool Logging:LogEvents"), 1u);
  EXPECT_EQ(count("set.addGroup Logging"), 1u);
}

// The get calls fall in the reload, the set calls and addGroup in the save. The rows cover moves
// to kinds 1 and 11 and moves back to outer pane 0. The call named in a row must be one that the
// pane of the new type makes.
INSTANTIATE_TEST_SUITE_P(
    PropertyCalls, NestedEventTest,
    ::testing::Values(NestedCase{{0, false}, {1, false}, "set.getDouble Logging:ValueRes"},
                      NestedCase{{0, false}, {1, false}, "set.getBool Logging:LogData"},
                      NestedCase{{0, false}, {1, false}, "set.getBool Logging:LogEvents"},
                      NestedCase{{0, false}, {11, false}, "set.getString Logging:LogFormat"},
                      NestedCase{{0, false}, {1, false}, "set.addGroup Logging"},
                      NestedCase{{0, false}, {1, false}, "set.setDouble Logging:Deadband"},
                      NestedCase{{0, false}, {11, false}, "set.setBool Logging:LogData"},
                      NestedCase{{0, false}, {1, false}, "set.setBool Logging:LogEvents"},
                      NestedCase{{1, false}, {0, false}, "set.getBool Logging:LogData"},
                      NestedCase{{11, false}, {2, false}, "set.setBool Logging:LogData"}));

}  // namespace
