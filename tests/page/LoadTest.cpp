// load: which pane the variable's data type puts on show, and which settings
// the page and that pane read.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QStackedWidget>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/page/BuiltPageTest.h"
#include "tests/page/TypeOfKind.h"

namespace {

using zu::testing::BuiltPageTest;
using zu::testing::loadCalls;
using zu::testing::PageHarness;
using zu::testing::PageTree;
using zu::testing::Shown;
using zu::testing::TypeOfKind;

// An outer index of 0 is the custom pane and 1 the typed stack, in which 0 is the analog pane and
// 1 the string pane. Choosing the custom pane leaves the inner index alone, so innerIndex is then
// the one earlierKind set.
struct SelectionCase {
  int kind;
  bool customOnly;
  int earlierKind;  // loaded before, so that the inner index has a known former value
  int outerIndex;
  int innerIndex;
  Shown shown;
};

void PrintTo(const SelectionCase& row, std::ostream* out) {
  *out << "kind " << row.kind << (row.customOnly ? " custom only" : "") << " after kind "
       << row.earlierKind;
}

using PaneSelectionTest = BuiltPageTest<SelectionCase>;

TEST_P(PaneSelectionTest, KindSelectsThePaneThatIsThenLoaded) {
  const SelectionCase& selection = GetParam();
  // Loading kind 11 first sets the inner index to 1; kind 2 then moves the outer one to 0 and the
  // inner stays at 1, as that row expects. loadKind also clears the log, so just the second load
  // is compared.
  harness.loadKind(selection.earlierKind);
  harness.setKind(selection.kind, selection.customOnly);
  harness.page().load(&harness.host.set);

  const PageTree tree = harness.tree();
  EXPECT_EQ(tree.paneStack->currentIndex(), selection.outerIndex);
  EXPECT_EQ(tree.typedPaneStack->currentIndex(), selection.innerIndex);
  EXPECT_EQ(harness.host.log.calls(),
            loadCalls(selection.kind, selection.customOnly, selection.shown));
  EXPECT_EQ(harness.host.environment().lastFlags(), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PaneSelectionTest,
                         ::testing::Values(SelectionCase{1, false, 11, 1, 0, Shown::Analog},
                                           SelectionCase{11, false, 1, 1, 1, Shown::String},
                                           SelectionCase{0, false, 11, 0, 1, Shown::Custom},
                                           SelectionCase{2, false, 11, 0, 1, Shown::Custom},
                                           SelectionCase{10, false, 1, 0, 0, Shown::Custom},
                                           SelectionCase{12, false, 11, 0, 1, Shown::Custom},
                                           SelectionCase{1, true, 11, 0, 1, Shown::Custom},
                                           SelectionCase{11, true, 1, 0, 0, Shown::Custom}));

TEST(PaneSelectionHostTest, EnvironmentFindsKindZeroAndCustomOnlyFalseOnEveryCall) {
  PageHarness harness;
  harness.build();
  // This leaves kind 11 and customOnly true as the former answers. If the page reused its
  // variables from one call to the next, the second load would hand them to the environment.
  harness.loadKind(11, true);
  harness.setKind(1);
  harness.page().load(&harness.host.set);
  EXPECT_EQ(harness.host.environment().lastKindOnEntry(), 0);
  EXPECT_FALSE(harness.host.environment().lastCustomOnlyOnEntry());
  EXPECT_EQ(harness.tree().paneStack->currentIndex(), 1);
}

TEST(PaneSelectionHostTest, KindTheHostLeavesUnwrittenShowsTheCustomPane) {
  PageHarness harness;
  harness.build();
  harness.loadKind(11);
  harness.setKind(1);
  // The page passes in 0 and gets 0 back, and 0 is a kind without a pane of its own, so the outer
  // stack goes to 0. The inner index stays at 1 from the load of kind 11.
  harness.host.environment().setLeavesKindUnwritten(true);
  harness.page().load(&harness.host.set);
  EXPECT_EQ(harness.tree().paneStack->currentIndex(), 0);
  EXPECT_EQ(harness.tree().typedPaneStack->currentIndex(), 1);
  EXPECT_EQ(harness.host.log.calls(), loadCalls(1, false, Shown::Custom));
}

using Stored = std::optional<bool>;  // nullopt: absent from the set

struct PageReadCase {
  Stored logData;
  Stored logEvents;
  bool groupBoxChecked;
  bool checkBoxChecked;
};

void PrintTo(const PageReadCase& row, std::ostream* out) {
  *out << "LogData " << ::testing::PrintToString(row.logData) << " LogEvents "
       << ::testing::PrintToString(row.logEvents);
}

// The two booleans the page itself reads with a typed pane on show.
class PageLevelReadTest : public BuiltPageTest<std::tuple<int, PageReadCase>> {
 protected:
  void store(const char* name, Stored value) {
    // An absent value is simply not put, so the read meets a missing property and has to fall back
    // on its default.
    if (value.has_value()) {
      harness.host.set.put(name, *value);
    }
  }
};

TEST_P(PageLevelReadTest, EachBooleanIsReadOnItsOwnWithDefaultTrue) {
  const auto& [kind, read] = GetParam();
  store("Logging:LogData", read.logData);
  store("Logging:LogEvents", read.logEvents);
  const PageTree tree = harness.tree();
  // Both widgets start opposite to the expected state, so a load that skipped one of them would
  // fail.
  tree.logData->setChecked(!read.groupBoxChecked);
  tree.logEvents->setChecked(!read.checkBoxChecked);

  harness.setKind(kind);
  harness.page().load(&harness.host.set);
  EXPECT_EQ(tree.logData->isChecked(), read.groupBoxChecked);
  // checkState is compared because isChecked is also true for a partially checked box.
  EXPECT_EQ(tree.logEvents->checkState(), read.checkBoxChecked ? Qt::Checked : Qt::Unchecked);
}

// The rows with one value absent show that the reads do not depend on each other: with LogData
// missing and LogEvents false, the group box takes the default true and the check box is still
// cleared.
INSTANTIATE_TEST_SUITE_P(
    StoredValues, PageLevelReadTest,
    ::testing::Combine(::testing::Values(1, 11),
                       ::testing::Values(PageReadCase{std::nullopt, std::nullopt, true, true},
                                         PageReadCase{std::nullopt, false, true, false},
                                         PageReadCase{false, std::nullopt, false, true},
                                         PageReadCase{false, false, false, false},
                                         PageReadCase{true, false, true, false},
                                         PageReadCase{false, true, false, true},
                                         PageReadCase{true, true, true, true})));

// With the custom pane on show the group box is hidden: the page leaves it as
// it was, and the pane shows "Logging:LogData" itself.
using CustomPaneLoadTest = BuiltPageTest<bool>;

TEST_P(CustomPaneLoadTest, GroupBoxKeepsItsStateAndThePaneShowsLogData) {
  const bool stored = GetParam();
  harness.host.set.put("Logging:LogData", stored);
  const PageTree tree = harness.tree();
  // The group box starts opposite to the stored value, so a load that wrote LogData into it would
  // be noticed.
  tree.logData->setChecked(!stored);
  harness.setKind(0);
  harness.page().load(&harness.host.set);

  EXPECT_EQ(tree.logData->isChecked(), !stored);
  // findChild returns the first check box it finds under the custom pane, so the test relies on
  // the LogData box being that one.
  const auto* paneCheckBox = tree.paneStack->widget(0)->findChild<QCheckBox*>();
  ASSERT_NE(paneCheckBox, nullptr);
  EXPECT_EQ(paneCheckBox->isChecked(), stored);
}

INSTANTIATE_TEST_SUITE_P(LogData, CustomPaneLoadTest, ::testing::Bool());

// A variable whose type shows the custom pane still has its "Logging:LogEvents":
// the check box shows it, and saving writes back what is stored.
using CustomKindLogEventsTest = BuiltPageTest<std::tuple<TypeOfKind, Stored>>;

TEST_P(CustomKindLogEventsTest, LoadShowsAndSaveKeepsTheStoredValue) {
  const auto& [type, stored] = GetParam();
  // With nothing stored, load shows the default true and save then writes true, so the property
  // exists afterwards.
  const bool expected = stored.value_or(true);
  if (stored.has_value()) {
    harness.host.set.put("Logging:LogEvents", *stored);
  }
  // False differs from the default for reads, so the last check tells the stored value from a
  // default written back.
  harness.host.set.put("Logging:LogData", false);
  const PageTree tree = harness.tree();
  tree.logEvents->setChecked(!expected);

  harness.setKind(type.kind, type.customOnly);
  harness.page().load(&harness.host.set);
  EXPECT_EQ(tree.logEvents->checkState(), expected ? Qt::Checked : Qt::Unchecked);
  EXPECT_EQ(tree.paneStack->currentIndex(), 0);

  harness.page().save(&harness.host.set, true);
  EXPECT_EQ(harness.host.set.get<bool>("Logging:LogEvents"), expected);
  EXPECT_EQ(harness.host.set.get<bool>("Logging:LogData"), false);
}

// Kind 1 has a typed pane of its own, but customOnly overrides that, so it belongs here beside
// kinds 0 and 12. Three types times three stored states make nine cases.
INSTANTIATE_TEST_SUITE_P(
    StoredValues, CustomKindLogEventsTest,
    ::testing::Combine(::testing::Values(TypeOfKind{0, false}, TypeOfKind{12, false},
                                         TypeOfKind{1, true}),
                       ::testing::Values(Stored{false}, Stored{true}, Stored{})));

}  // namespace
