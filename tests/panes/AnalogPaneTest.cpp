/*
 * Runs the analog pane against a fake host and compares what its two spin boxes show with what it
 * writes back. The usual path is to put values into the fake property set, load the pane, perhaps
 * change a spin box, save, and read the set again. The resolution is stored as shown, while the
 * deadband is stored as a fraction and shown as a percentage, so 0.25 appears as 25.00 %. The
 * host's log records the reads and writes and can make a chosen one fail.
 */
#include "panes/AnalogPane.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/panes/PaneTest.h"
#include "tests/support/HostFailure.h"

namespace zu::testing {
namespace {

using variable::dialog::plugins::AnalogPane;

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class AnalogPaneTest : public PaneTest {
 protected:
  // The pointers are filled before SetUp runs. The check sits here because a fatal failure in
  // SetUp keeps the test body from running with a null spin box.
  void SetUp() override {
    ASSERT_NE(resolution, nullptr);
    ASSERT_NE(deadband, nullptr);
  }

  void loadStored(std::optional<double> storedResolution, std::optional<double> storedDeadband) {
    if (storedResolution) {
      host.set.put("Logging:ValueRes", *storedResolution);
    }
    if (storedDeadband) {
      host.set.put("Logging:Deadband", *storedDeadband);
    }
    pane.load(&host.set);
  }

  double saved(const std::string& name) const {
    // NaN equals nothing, itself included, so a property that was never written fails any
    // EXPECT_EQ on the result.
    return host.set.get<double>(name).value_or(std::numeric_limits<double>::signaling_NaN());
  }

  // Declared before the spin box pointers, since their initialisers search the finished pane.
  AnalogPane pane{nullptr};
  QDoubleSpinBox* resolution = resolutionSpinBox(pane);
  QDoubleSpinBox* deadband = deadbandSpinBox(pane);
};

TEST_F(AnalogPaneTest, ResolutionTakesAnyValueInFiveDecimalsAndStepsByOneHundredth) {
  // Infinite limits mean that loading does not clamp the resolution; only the five decimals round
  // it.
  EXPECT_EQ(resolution->minimum(), -kInfinity);
  EXPECT_EQ(resolution->maximum(), kInfinity);
  EXPECT_EQ(resolution->singleStep(), 0.01);
  EXPECT_EQ(resolution->decimals(), 5);
  EXPECT_EQ(resolution->suffix(), QString());
  EXPECT_EQ(resolution->prefix(), QString());
}

TEST_F(AnalogPaneTest, DeadbandIsAPercentageFromZeroToHundredInTwoDecimals) {
  EXPECT_EQ(deadband->minimum(), 0.0);
  EXPECT_EQ(deadband->maximum(), 100.0);
  EXPECT_EQ(deadband->singleStep(), 1.0);
  EXPECT_EQ(deadband->decimals(), 2);
  EXPECT_EQ(deadband->suffix(), QStringLiteral(" %"));
  EXPECT_EQ(deadband->prefix(), QString());
}

TEST_F(AnalogPaneTest, TwoCaptionedSpinBoxesStandInATopAlignedColumnLeftOfAStretch) {
  ASSERT_NO_FATAL_FAILURE(expectTopAlignedRowEndingInStretch(pane));
  auto* column = qobject_cast<QVBoxLayout*>(analogColumn(pane));
  ASSERT_NE(column, nullptr);
  EXPECT_EQ(column->contentsMargins(), QMargins(0, 0, 0, 0));
  EXPECT_EQ(column->alignment(), Qt::AlignTop);
  ASSERT_EQ(column->count(), 2);
  EXPECT_EQ(column->stretch(0), 0);
  EXPECT_EQ(column->stretch(1), 0);
  expectLabeledEditor(column, 0, QStringLiteral("Value Resolution"), pane);
  expectLabeledEditor(column, 1, QStringLiteral("Value Deadband"), pane);
}

TEST_F(AnalogPaneTest, ColumnKeepsToTheTopLeftOfALargePane) {
  pane.resize(800, 600);
  // The pane is never shown, so the layout has to be activated by hand before the geometries mean
  // anything.
  pane.layout()->activate();
  const QRect resolutionCaption = labeledEditorAt(analogColumn(pane), 0).caption->geometry();
  EXPECT_EQ(resolutionCaption.topLeft(), QPoint(0, 0));
  EXPECT_LT(resolutionCaption.bottom(), resolution->geometry().top()) << "caption over editor";
  EXPECT_LT(resolution->geometry().bottom(), deadband->geometry().top());
  // Half of the pane's 600 pixels of height; the 400 below is half of its width of 800.
  EXPECT_LT(deadband->geometry().bottom(), 300) << "not spread over the height";
  EXPECT_LT(deadband->geometry().right(), 400) << "the stretch takes the width";
}

struct LoadCase {
  const char* label;
  std::optional<double> storedResolution;  // nullopt: absent
  std::optional<double> storedDeadband;
  const char* resolutionText;  // null: not compared
  const char* deadbandText;
  double savedResolution;
  double savedDeadband;
};

void PrintTo(const LoadCase& row, std::ostream* out) { *out << row.label; }

// An absent or NaN value becomes 0.01, which the deadband shows as 1.00 %. The deadband is
// clamped: 2.5 would be 250 %, so it shows 100.00 % and is saved as 1.0. It is also rounded:
// 0.0012345 is 0.12345 %, shown as 0.12 % and saved as 0.12 * 0.01. So a load followed by a save
// can change the stored number.
const LoadCase kLoadCases[] = {
    {"NeitherStored", {}, {}, "0.01000", "1.00 %", 0.01, 0.01},
    {"OnlyResolutionStored", 0.5, {}, "0.50000", "1.00 %", 0.5, 0.01},
    {"OnlyDeadbandStored", {}, 0.5, "0.01000", "50.00 %", 0.01, 0.5},
    {"BothStored", 2.0, 0.25, "2.00000", "25.00 %", 2.0, 0.25},
    {"DeadbandOne", {}, 1.0, "0.01000", "100.00 %", 0.01, 1.0},
    {"DeadbandAboveOne", {}, 2.5, "0.01000", "100.00 %", 0.01, 1.0},
    {"DeadbandNegative", {}, -0.2, "0.01000", "0.00 %", 0.01, 0.0},
    {"DeadbandZero", {}, 0.0, "0.01000", "0.00 %", 0.01, 0.0},
    {"DeadbandRoundedToHundredthsOfAPercent", {}, 0.0012345, nullptr, "0.12 %", 0.01, 0.12 * 0.01},
    {"DeadbandPositiveInfinity", {}, kInfinity, nullptr, "100.00 %", 0.01, 1.0},
    {"DeadbandNegativeInfinity", {}, -kInfinity, nullptr, "0.00 %", 0.01, 0.0},
    {"DeadbandNaNCountsAsAbsent", 0.5, kNaN, "0.50000", "1.00 %", 0.5, 0.01},
    {"ResolutionBelowFiveDecimals", 0.0000001, {}, "0.00000", nullptr, 0.0, 0.01},
    {"ResolutionRoundedToFiveDecimals", 123.456789, {}, "123.45679", nullptr, 123.45679, 0.01},
    {"ResolutionNegative", -2.5, {}, "-2.50000", nullptr, -2.5, 0.01},
    {"ResolutionZero", 0.0, {}, "0.00000", nullptr, 0.0, 0.01},
    {"ResolutionPositiveInfinity", kInfinity, {}, nullptr, nullptr, kInfinity, 0.01},
    {"ResolutionNegativeInfinity", -kInfinity, {}, nullptr, nullptr, -kInfinity, 0.01},
    {"ResolutionNaNCountsAsAbsent", kNaN, 0.5, "0.01000", "50.00 %", 0.01, 0.5},
    {"BothNaNCountAsAbsent", kNaN, kNaN, "0.01000", "1.00 %", 0.01, 0.01},
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class AnalogPaneLoad : public AnalogPaneTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(AnalogPaneLoad, ReadsEachPropertyOnItsOwnAndShowsItsValue) {
  const LoadCase& row = GetParam();
  loadStored(row.storedResolution, row.storedDeadband);
  // Both properties are read even if the first is absent or NaN, so one does not decide about the
  // other.
  EXPECT_THAT(host.log.callsTo("set"),
              ::testing::ElementsAre("getDouble Logging:ValueRes", "getDouble Logging:Deadband"));
  if (row.resolutionText != nullptr) {
    EXPECT_EQ(resolution->text(), QString::fromLatin1(row.resolutionText));
  }
  if (row.deadbandText != nullptr) {
    EXPECT_EQ(deadband->text(), QString::fromLatin1(row.deadbandText));
  }
}

TEST_P(AnalogPaneLoad, SavesWhatItShowsWithTheDeadbandAsAFraction) {
  const LoadCase& row = GetParam();
  loadStored(row.storedResolution, row.storedDeadband);
  host.log.clear();
  pane.save(&host.set);
  EXPECT_THAT(host.log.callsTo("set"),
              ::testing::ElementsAre("setDouble Logging:ValueRes", "setDouble Logging:Deadband"));
  // Compared exactly, so the table has to spell a value the way the pane computes it, as in 0.12 *
  // 0.01.
  EXPECT_EQ(saved("Logging:ValueRes"), row.savedResolution);
  EXPECT_EQ(saved("Logging:Deadband"), row.savedDeadband);
}

INSTANTIATE_TEST_SUITE_P(StoredValues, AnalogPaneLoad, ::testing::ValuesIn(kLoadCases),
                         [](const ::testing::TestParamInfo<LoadCase>& info) {
                           // The label becomes part of the test's name, so it must be unique and
                           // hold only letters, digits and underscores.
                           return std::string(info.param.label);
                         });

TEST_F(AnalogPaneTest, DeadbandIsSavedAsTheProductWithOneHundredthNotAQuotient) {
  pane.load(&host.set);
  // 0.13 is a value where the two ways of scaling differ: the product with 0.01 is
  // 0.0013000000000000002, the quotient by 100 is another double. Replacing one by the other would
  // change stored values in the last digits.
  deadband->setValue(0.13);
  pane.save(&host.set);
  const double stored = saved("Logging:Deadband");
  EXPECT_EQ(stored, 0.0013000000000000002);
  EXPECT_EQ(stored, 0.13 * 0.01);
  EXPECT_NE(stored, 0.0013);
  EXPECT_NE(stored, 0.13 / 100.0);
}

TEST_F(AnalogPaneTest, ASecondLoadWithoutThePropertiesShowsTheDefaultsAgain) {
  loadStored(3.0, 0.4);
  // Shares the log but holds no values, so 3.0 and 40 % from the first load must give way to 0.01
  // and 1 %.
  FakePropertySet empty(host.log);
  pane.load(&empty);
  EXPECT_EQ(resolution->value(), 0.01);
  EXPECT_EQ(deadband->value(), 1.0);
}

TEST_F(AnalogPaneTest, SavesTheValuesWhileThePaneIsDisabled) {
  loadStored(0.25, 0.75);
  pane.setEnabled(false);
  pane.save(&host.set);
  EXPECT_EQ(saved("Logging:ValueRes"), 0.25);
  EXPECT_EQ(saved("Logging:Deadband"), 0.75);
}

struct KeyStep {
  const char* label;
  bool onDeadband;
  Qt::Key key;
  double savedResolution;
  double savedDeadband;
};

void PrintTo(const KeyStep& row, std::ostream* out) { *out << row.label; }

// Each row starts from the defaults 0.01 and 1 %. One step is 0.01 for the resolution and 1 % for
// the deadband, so Up there stores 2.0 * 0.01; the property of the other spin box stays at 0.01.
const KeyStep kKeySteps[] = {
    {"ResolutionUp", false, Qt::Key_Up, 0.01 + 0.01, 0.01},
    {"ResolutionDown", false, Qt::Key_Down, 0.0, 0.01},
    {"DeadbandUp", true, Qt::Key_Up, 0.01, 2.0 * 0.01},
    {"DeadbandDown", true, Qt::Key_Down, 0.01, 0.0},
};

class AnalogPaneKeys : public AnalogPaneTest, public ::testing::WithParamInterface<KeyStep> {};

TEST_P(AnalogPaneKeys, AnArrowKeyMovesByOneSingleStep) {
  const KeyStep& step = GetParam();
  pane.load(&host.set);
  QDoubleSpinBox* target = step.onDeadband ? deadband : resolution;
  QKeyEvent press(QEvent::KeyPress, step.key, Qt::NoModifier);
  QKeyEvent release(QEvent::KeyRelease, step.key, Qt::NoModifier);
  // sendEvent delivers at once to the given widget, so no focus or visible window is needed, and
  // it leaves ownership of the events here.
  QCoreApplication::sendEvent(target, &press);
  QCoreApplication::sendEvent(target, &release);
  pane.save(&host.set);
  EXPECT_EQ(saved("Logging:ValueRes"), step.savedResolution);
  EXPECT_EQ(saved("Logging:Deadband"), step.savedDeadband);
}

INSTANTIATE_TEST_SUITE_P(Keyboard, AnalogPaneKeys, ::testing::ValuesIn(kKeySteps),
                         [](const ::testing::TestParamInfo<KeyStep>& info) {
                           return std::string(info.param.label);
                         });

// call is the full name that throwOn takes, with the "set." prefix, while callsMade lists names as
// callsTo("set") returns them, without it.
struct FailingCall {
  const char* label;
  const char* call;
  std::vector<std::string> callsMade;
};

void PrintTo(const FailingCall& row, std::ostream* out) { *out << row.label; }

const FailingCall kFailingReads[] = {
    {"ResolutionRead", "set.getDouble Logging:ValueRes", {"getDouble Logging:ValueRes"}},
    {"DeadbandRead",
     "set.getDouble Logging:Deadband",
     {"getDouble Logging:ValueRes", "getDouble Logging:Deadband"}},
};

class AnalogPaneFailingRead : public AnalogPaneTest,
                              public ::testing::WithParamInterface<FailingCall> {};

TEST_P(AnalogPaneFailingRead, PassesOutAndLeavesBothSpinBoxesAsTheyWere) {
  loadStored(0.5, 0.25);
  // New values that differ from those shown: if load filled a spin box before both reads were
  // done, the failing second read would leave 7.0 in the resolution.
  host.set.put("Logging:ValueRes", 7.0);
  host.set.put("Logging:Deadband", 0.75);
  host.log.clear();
  host.log.throwOn(GetParam().call);
  EXPECT_THROW(pane.load(&host.set), HostFailure);
  EXPECT_EQ(host.log.callsTo("set"), GetParam().callsMade);
  EXPECT_EQ(resolution->value(), 0.5);
  EXPECT_EQ(deadband->value(), 25.0);
}

INSTANTIATE_TEST_SUITE_P(HostFailures, AnalogPaneFailingRead, ::testing::ValuesIn(kFailingReads),
                         [](const ::testing::TestParamInfo<FailingCall>& info) {
                           return std::string(info.param.label);
                         });

TEST_F(AnalogPaneTest, AFailingFirstWriteStopsBeforeTheDeadband) {
  pane.load(&host.set);
  host.log.clear();
  host.log.throwOn("set.setDouble Logging:ValueRes");
  EXPECT_THROW(pane.save(&host.set), HostFailure);
  EXPECT_THAT(host.log.callsTo("set"), ::testing::ElementsAre("setDouble Logging:ValueRes"));
  // The set held nothing at the load, so a deadband in it could only have come from this save.
  EXPECT_FALSE(host.set.has("Logging:Deadband"));
}

TEST_F(AnalogPaneTest, AFailingSecondWritePassesOutAfterTheFirst) {
  loadStored(0.5, 0.25);
  // Removed so that the 0.5 found afterwards can only be the first write of this save, which is
  // not taken back when the second fails.
  host.set.erase("Logging:ValueRes");
  host.log.throwOn("set.setDouble Logging:Deadband");
  EXPECT_THROW(pane.save(&host.set), HostFailure);
  EXPECT_EQ(saved("Logging:ValueRes"), 0.5);
}

}  // namespace
}  // namespace zu::testing
