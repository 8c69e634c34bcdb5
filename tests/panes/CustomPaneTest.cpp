/*
 * Runs the custom pane, which has a single check box for "Logging:LogData", against a fake host.
 * Tests put a value in a property set or leave it out, load the pane, look at or change the box,
 * then save and compare the set and the log of calls. An absent value counts as checked. An
 * exception from the host has to pass through load and save and leave the box as it was.
 */
#include "panes/CustomPane.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QVBoxLayout>
#include <optional>
#include <ostream>
#include <string>

#include "tests/panes/PaneTest.h"
#include "tests/support/HostFailure.h"

namespace zu::testing {
namespace {

using ::testing::ElementsAre;
using variable::dialog::plugins::CustomPane;

class CustomPaneTest : public PaneTest {
 protected:
  void SetUp() override { ASSERT_NE(checkBox, nullptr); }

  // Takes the set as a parameter, so that one test can load the same pane from two sets in turn.
  void loadStored(FakePropertySet& set, std::optional<bool> value) {
    if (value) {
      set.put("Logging:LogData", *value);
    }
    pane.load(&set);
  }

  CustomPane pane{nullptr};
  QCheckBox* checkBox = logDataCheckBox(pane);
};

TEST_F(CustomPaneTest, OneTwoStateCheckBoxAtTheTopWithoutStretchOrMargins) {
  auto* layout = qobject_cast<QVBoxLayout*>(pane.layout());
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(layout->contentsMargins(), QMargins(0, 0, 0, 0));
  ASSERT_EQ(layout->count(), 1);
  EXPECT_EQ(layout->stretch(0), 0);
  EXPECT_EQ(layout->itemAt(0)->alignment(), Qt::AlignTop);
  EXPECT_EQ(checkBox->text(), QStringLiteral("Log data"));
  EXPECT_FALSE(checkBox->isTristate());
  EXPECT_EQ(checkBox->parent(), &pane);
}

TEST_F(CustomPaneTest, CheckBoxKeepsToTheTopOfATallPane) {
  pane.resize(400, 600);
  pane.layout()->activate();
  EXPECT_EQ(checkBox->geometry().top(), 0);
  EXPECT_LT(checkBox->geometry().height(), 300);
}

struct LoadCase {
  const char* label;
  std::optional<bool> stored;  // nullopt: absent
  Qt::CheckState shown;
  bool saved;
};

void PrintTo(const LoadCase& row, std::ostream* out) { *out << row.label; }

// An absent property is not only shown as checked: the next save stores it as true.
const LoadCase kLoadCases[] = {
    {"AbsentMeansChecked", {}, Qt::Checked, true},
    {"StoredTrue", true, Qt::Checked, true},
    {"StoredFalse", false, Qt::Unchecked, false},
};

class CustomPaneLoad : public CustomPaneTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(CustomPaneLoad, ShowsTheStoredValueAndWritesItBackUnchanged) {
  loadStored(host.set, GetParam().stored);
  EXPECT_EQ(checkBox->checkState(), GetParam().shown);
  host.log.clear();
  pane.save(&host.set);
  EXPECT_THAT(host.log.callsTo("set"), ElementsAre("setBool Logging:LogData"));
  EXPECT_EQ(host.set.get<bool>("Logging:LogData"), GetParam().saved);
}

TEST_P(CustomPaneLoad, ASecondLoadShowsTheSecondSetsValue) {
  // Each instance goes through all three first values, nine pairs in all, so a state kept from an
  // earlier load would be noticed. The sets are new in each round, which keeps an absent value
  // absent.
  for (const LoadCase& first : kLoadCases) {
    SCOPED_TRACE(first.label);
    FakePropertySet firstSet(host.log);
    FakePropertySet secondSet(host.log);
    loadStored(firstSet, first.stored);
    loadStored(secondSet, GetParam().stored);
    EXPECT_EQ(checkBox->checkState(), GetParam().shown);
  }
}

INSTANTIATE_TEST_SUITE_P(StoredValues, CustomPaneLoad, ::testing::ValuesIn(kLoadCases),
                         [](const ::testing::TestParamInfo<LoadCase>& info) {
                           return std::string(info.param.label);
                         });

struct SaveCase {
  const char* label;
  Qt::CheckState state;
  bool saved;
};

void PrintTo(const SaveCase& row, std::ostream* out) { *out << row.label; }

// isChecked would also be true for a partly checked box; the third row expects false, so the state
// must be compared with Qt::Checked.
const SaveCase kSaveCases[] = {
    {"Checked", Qt::Checked, true},
    {"Unchecked", Qt::Unchecked, false},
    {"PartiallyCheckedIsNotChecked", Qt::PartiallyChecked, false},
};

class CustomPaneSave : public CustomPaneTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(CustomPaneSave, WritesTrueExactlyWhenCheckedAndNothingButLogData) {
  // Stored as the opposite of what LogData will get, so a stray write of the same value to this
  // property would show.
  host.set.put("Logging:LogEvents", !GetParam().saved);
  pane.load(&host.set);
  checkBox->setCheckState(GetParam().state);
  host.log.clear();
  pane.save(&host.set);
  // Takes the whole log, not just the calls to the set, so a save that asked anything else of the
  // host would fail.
  EXPECT_THAT(host.log.calls(), ElementsAre("set.setBool Logging:LogData"));
  EXPECT_EQ(host.set.get<bool>("Logging:LogData"), GetParam().saved);
  EXPECT_EQ(host.set.get<bool>("Logging:LogEvents"), !GetParam().saved) << "left to the page";
}

INSTANTIATE_TEST_SUITE_P(States, CustomPaneSave, ::testing::ValuesIn(kSaveCases),
                         [](const ::testing::TestParamInfo<SaveCase>& info) {
                           return std::string(info.param.label);
                         });

TEST_F(CustomPaneTest, AFailingReadPassesOutAndKeepsTheState) {
  loadStored(host.set, false);
  // Differs from the box's present state, so a change made in spite of the failure would be
  // visible.
  host.set.put("Logging:LogData", true);
  host.log.throwOn("set.getBool Logging:LogData");
  EXPECT_THROW(pane.load(&host.set), HostFailure);
  EXPECT_EQ(checkBox->checkState(), Qt::Unchecked);
}

TEST_F(CustomPaneTest, AFailingWritePassesOut) {
  // Loading the empty set checks the box, and that state must survive the failed write.
  pane.load(&host.set);
  host.log.throwOn("set.setBool Logging:LogData");
  EXPECT_THROW(pane.save(&host.set), HostFailure);
  EXPECT_FALSE(host.set.has("Logging:LogData"));
  EXPECT_EQ(checkBox->checkState(), Qt::Checked);
}

}  // namespace
}  // namespace zu::testing
