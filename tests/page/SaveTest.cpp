// save: the group handling and the exact writes for each pane on show.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QStackedWidget>
#include <ostream>
#include <string>
#include <vector>

#include "tests/page/BuiltPageTest.h"
#include "tests/page/TypeOfKind.h"

namespace {

using zu::testing::BuiltPageTest;
using zu::testing::PageTree;
using zu::testing::saveCalls;
using zu::testing::Shown;
using zu::testing::TypeOfKind;

using SaveDisabledTest = BuiltPageTest<TypeOfKind>;

// loadKind ends by clearing the log, so the exact list holds save's own calls: one property write
// by a pane or the page would break it.
TEST_P(SaveDisabledTest, OnlyRemovesTheCatalogsGroup) {
  harness.loadKind(GetParam().kind, GetParam().customOnly);
  // Seeded by hand so that there is a group to remove; without it the empty check at the end would
  // hold even if save did nothing.
  harness.host.set.putGroup("Logging");
  harness.page().save(&harness.host.set, false);
  const std::vector<std::string> expected = {"host.propertyCatalog", "catalog.group Logging",
                                             "set.removeGroup Logging"};
  EXPECT_EQ(harness.host.log.calls(), expected);
  // Compares addresses: the group passed on must be the catalog's own object, not one that merely
  // bears the same name.
  EXPECT_EQ(harness.host.set.lastGroup(), &harness.host.catalog().loggingGroup());
  EXPECT_TRUE(harness.host.set.groups().empty());
}

// Between them the four types bring up all three panes: 0 and the custom-only 1 the custom pane,
// plain 1 the analog pane, 11 the string pane.
INSTANTIATE_TEST_SUITE_P(Panes, SaveDisabledTest,
                         ::testing::Values(TypeOfKind{0, false}, TypeOfKind{1, false},
                                           TypeOfKind{11, false}, TypeOfKind{1, true}));

struct EnabledCase {
  int kind;
  bool customOnly;
  Shown shown;
};

void PrintTo(const EnabledCase& row, std::ostream* out) {
  *out << "kind " << row.kind << (row.customOnly ? " custom only" : "");
}

using SaveEnabledTest = BuiltPageTest<EnabledCase>;

// "Logging:LogData" comes from the page only with a typed pane on show; with
// the custom pane on show the pane writes it.
TEST_P(SaveEnabledTest, AddsTheGroupThenThePaneWritesThenThePageWrites) {
  const EnabledCase& save = GetParam();
  harness.loadKind(save.kind, save.customOnly);
  const PageTree tree = harness.tree();
  // Noted before the save, to show afterwards that writing left the pane on show unchanged in both
  // stacks.
  const int outer = tree.paneStack->currentIndex();
  const int inner = tree.typedPaneStack->currentIndex();

  harness.page().save(&harness.host.set, true);
  EXPECT_EQ(harness.host.log.calls(), saveCalls(save.shown));
  EXPECT_EQ(harness.host.set.lastGroup(), &harness.host.catalog().loggingGroup());
  EXPECT_EQ(harness.host.set.groups().count("Logging"), 1u);
  EXPECT_EQ(tree.paneStack->currentIndex(), outer);
  EXPECT_EQ(tree.typedPaneStack->currentIndex(), inner);
}

// The first and last rows share kind 1; customOnly alone moves the type from the analog to the
// custom pane.
INSTANTIATE_TEST_SUITE_P(Panes, SaveEnabledTest,
                         ::testing::Values(EnabledCase{1, false, Shown::Analog},
                                           EnabledCase{11, false, Shown::String},
                                           EnabledCase{0, false, Shown::Custom},
                                           EnabledCase{1, true, Shown::Custom}));

struct TypedWriteCase {
  bool groupBoxChecked;
  Qt::CheckState checkBoxState;
  bool logData;
  bool logEvents;
};

void PrintTo(const TypedWriteCase& row, std::ostream* out) {
  // Indexed by Qt::CheckState, whose values are 0 unchecked, 1 partly checked and 2 checked, so
  // the names must keep this order.
  static const char* const kStates[] = {"unchecked", "partly checked", "checked"};
  *out << "group box " << (row.groupBoxChecked ? "checked" : "unchecked") << ", check box "
       << kStates[row.checkBoxState];
}

using TypedPaneWriteTest = BuiltPageTest<TypedWriteCase>;

TEST_P(TypedPaneWriteTest, GroupBoxGivesLogDataAndOnlyACheckedBoxGivesLogEvents) {
  const TypedWriteCase& write = GetParam();
  harness.loadKind(11);
  const PageTree tree = harness.tree();
  // Set after the load, which would otherwise overwrite these states with the stored values.
  tree.logData->setChecked(write.groupBoxChecked);
  tree.logEvents->setCheckState(write.checkBoxState);
  harness.page().save(&harness.host.set, true);
  // get yields an optional, so a property that was not written equals neither true nor false and
  // fails the row.
  EXPECT_EQ(harness.host.set.get<bool>("Logging:LogData"), write.logData);
  EXPECT_EQ(harness.host.set.get<bool>("Logging:LogEvents"), write.logEvents);
}

// The mixed rows catch the two properties being swapped. The last needs a comparison with
// Qt::Checked itself, as isChecked is also true for a partly checked box.
INSTANTIATE_TEST_SUITE_P(WidgetStates, TypedPaneWriteTest,
                         ::testing::Values(TypedWriteCase{true, Qt::Checked, true, true},
                                           TypedWriteCase{false, Qt::Unchecked, false, false},
                                           TypedWriteCase{true, Qt::Unchecked, true, false},
                                           TypedWriteCase{false, Qt::Checked, false, true},
                                           TypedWriteCase{true, Qt::PartiallyChecked, true,
                                                          false}));

// With the custom pane on show, "Logging:LogData" is the pane's, whatever the
// hidden group box holds.
using CustomPaneWriteTest = BuiltPageTest<bool>;

TEST_P(CustomPaneWriteTest, LogDataComesFromThePaneNotFromTheGroupBox) {
  const bool paneChecked = GetParam();
  harness.loadKind(0);
  const PageTree tree = harness.tree();
  tree.paneStack->widget(0)->findChild<QCheckBox*>()->setChecked(paneChecked);
  // Given the opposite state, so a save that read the group box would store the wrong value: a
  // checked pane must yield true while the box is unchecked.
  tree.logData->setChecked(!paneChecked);
  harness.page().save(&harness.host.set, true);
  EXPECT_EQ(harness.host.set.get<bool>("Logging:LogData"), paneChecked);
}

INSTANTIATE_TEST_SUITE_P(PaneStates, CustomPaneWriteTest, ::testing::Bool());

}  // namespace
