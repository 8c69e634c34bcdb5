// The changes a save would make, as text that reads back: the value formatter
// and the difference between a variable as stored and as written.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <limits>
#include <ostream>

#include "preview/changes/ChangeReport.h"
#include "preview/changes/RecordDifference.h"
#include "preview/text/ValueText.h"

namespace {

using zu::preview::ChangeReport;
using zu::preview::PropertyValue;
using zu::preview::PropertyValues;
using zu::preview::RecordDifference;
using zu::preview::ValueText;
using zu::preview::VariableRecord;

// The text is compared character for character with the formatter's output, so it must spell out
// quotes, escapes and every digit expected.
struct ValueCase {
  PropertyValue value;
  const char* text;
};

// The text the value should print as.
void PrintTo(const ValueCase& row, std::ostream* out) { *out << row.text; }

class ValueTextTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ValueTextTest, PrintsTheValueSoThatItReadsBack) {
  EXPECT_EQ(ValueText::of(GetParam().value).toStdString(), GetParam().text);
}

// A double gets no rounding for looks: 0.7 prints short, while 70 * 0.01 is a neighbouring double
// and needs 0.7000000000000001 to read back as itself. Strings carry quotes, which keep the text
// "true" apart from the bool. The byte e9 is taken as the Latin-1 letter é, so it comes out as the
// two UTF-8 bytes c3 a9.
INSTANTIATE_TEST_SUITE_P(
    Values, ValueTextTest,
    ::testing::Values(ValueCase{true, "true"}, ValueCase{false, "false"}, ValueCase{0.7, "0.7"},
                      ValueCase{70 * 0.01, "0.7000000000000001"},
                      ValueCase{0.1 + 0.2, "0.30000000000000004"}, ValueCase{5.0, "5"},
                      ValueCase{-0.0, "-0"}, ValueCase{1e21, "1e+21"}, ValueCase{5e-324, "5e-324"},
                      ValueCase{std::numeric_limits<double>::quiet_NaN(), "nan"},
                      ValueCase{std::numeric_limits<double>::infinity(), "inf"},
                      ValueCase{-std::numeric_limits<double>::infinity(), "-inf"},
                      ValueCase{std::string("Text"), R"("Text")"},
                      ValueCase{std::string("say \"hi\"\\\n\t"), R"("say \"hi\"\\\n\t")"},
                      ValueCase{std::string("\x01"), R"("\u0001")"},
                      ValueCase{std::string("caf\xe9"), "\"caf\xc3\xa9\""}));

TEST(ValueTextTest, EveryFiniteDoubleReadsBackExactly) {
  // The list spans a value next to 0.7, a repeating fraction, the smallest normal double and the
  // largest. NaN could not stand here, as it never equals itself, and the == would not notice a
  // lost sign of zero; the table above checks both by their text.
  for (const double value : {0.7000000000000001, 1.0 / 3.0, 2.2250738585072014e-308,
                             std::numeric_limits<double>::max(), -123456.789e-5}) {
    EXPECT_EQ(ValueText::ofDouble(value).toDouble(), value)
        << ValueText::ofDouble(value).toStdString();
  }
}

TEST(ValueTextTest, QuotedTextReadsBackAsAJsonString) {
  const QString text = QString::fromLatin1("a\"b\\c\nd\x7f\xff");
  // The brackets are needed because a JSON document has an array or object at its top. Had the
  // quoting broken the syntax, the parse would give an empty document and an empty string, which
  // differs from the text.
  const QByteArray json = "[" + ValueText::quoted(text).toUtf8() + "]";
  EXPECT_EQ(QJsonDocument::fromJson(json).array().at(0).toString(), text);
}

// The defaults give both records of a test the same type and groups, so only what a test passes
// explicitly can show up as a change.
VariableRecord tankLevel(PropertyValues properties, QStringList groups = {"Logging"},
                         QString type = "Float64") {
  return VariableRecord{"Tank.Level", std::move(type), std::move(groups), std::move(properties)};
}

TEST(RecordDifferenceTest, ChangedAddedAndRemovedPropertiesInNameOrder) {
  const VariableRecord stored =
      tankLevel({{"Logging:Deadband", 0.7}, {"Logging:LogData", true}, {"Logging:ValueRes", 0.1}});
  // LogData is equal on both sides and gives no line. The other three are ordered by name, not by
  // kind of change, so the added LogEvents stands between the changed Deadband and the removed
  // ValueRes.
  const VariableRecord written = tankLevel(
      {{"Logging:Deadband", 70 * 0.01}, {"Logging:LogData", true}, {"Logging:LogEvents", true}});
  EXPECT_EQ(ChangeReport::lines(stored, written),
            (QStringList{R"("Tank.Level": "Logging:Deadband" 0.7 -> 0.7000000000000001)",
                         R"("Tank.Level": "Logging:LogEvents" added true)",
                         R"("Tank.Level": "Logging:ValueRes" removed 0.1)"}));
}

TEST(RecordDifferenceTest, DataTypeAndGroupsComeFirst) {
  const VariableRecord stored = tankLevel({}, {"Logging", "Alarms"});
  // Alarms moves from second place to first and yet gives no line: groups are compared by
  // membership, not by position.
  const VariableRecord written = tankLevel({}, {"Alarms", "Trend"}, "Structure");
  EXPECT_EQ(ChangeReport::lines(stored, written),
            (QStringList{R"("Tank.Level": data type "Float64" -> "Structure")",
                         R"("Tank.Level": group removed "Logging")",
                         R"("Tank.Level": group added "Trend")"}));
}

TEST(RecordDifferenceTest, ValuesThatReadTheSameAreNoChangeAndTypesCount) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A plain == on doubles would fail both ways here: it would report A, as NaN differs from
  // itself, and miss B, as 0 equals -0.
  const VariableRecord stored = tankLevel({{"A", nan}, {"B", 0.0}, {"C", true}, {"D", 1.0}});
  const VariableRecord written =
      tankLevel({{"A", nan}, {"B", -0.0}, {"C", std::string("true")}, {"D", 1.0}});
  EXPECT_EQ(ChangeReport::lines(stored, written),
            (QStringList{R"("Tank.Level": "B" 0 -> -0)", R"("Tank.Level": "C" true -> "true")"}));
  EXPECT_TRUE(RecordDifference::between(stored, stored).empty());
}

// A property named as the data type or a group change reads otherwise, and a
// line break in a name stays inside its quotes.
TEST(RecordDifferenceTest, NamesCannotReadAsAnotherChange) {
  const VariableRecord stored{
      "Tank.Level\nPump.Speed: group", "Float64", {"Logging"}, {{"group", std::string("Logging")}}};
  VariableRecord written = stored;
  // With both cleared, one record loses a group and a property whose lines differ only in the
  // quotes round the word group.
  written.groups.clear();
  written.properties.clear();
  EXPECT_EQ(ChangeReport::lines(stored, written),
            (QStringList{R"("Tank.Level\nPump.Speed: group": group removed "Logging")",
                         R"("Tank.Level\nPump.Speed: group": "group" removed "Logging")"}));
}

TEST(RecordDifferenceTest, ChangesASaveRightAfterLoadMadeAreThePagesOwn) {
  const VariableRecord stored = tankLevel({{"Logging:Deadband", 0.7}, {"Logging:LogData", true}});
  const VariableRecord atLoad =
      tankLevel({{"Logging:Deadband", 70 * 0.01}, {"Logging:LogData", true}});
  // The user cleared LogData, and set the deadband back over the page's value.
  const VariableRecord written =
      tankLevel({{"Logging:Deadband", 70 * 0.01}, {"Logging:LogData", false}});
  // The change is still measured from stored to written; the record at load only decides whose it
  // is. Deadband is written just as it stood at load, so it is the page's, while LogData was true
  // at load and is written false.
  const auto changes = RecordDifference::between(stored, atLoad, written);
  // This must stop the test on a mismatch, since the lines below index into the list.
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].subject, "Logging:Deadband");
  EXPECT_TRUE(changes[0].byPage);
  EXPECT_EQ(changes[1].subject, "Logging:LogData");
  EXPECT_FALSE(changes[1].byPage);

  // A change the user made on top of the page's own is the user's.
  const VariableRecord edited = tankLevel({{"Logging:Deadband", 0.125}, {"Logging:LogData", true}});
  // Deadband goes from 0.7 through the page's value to 0.125, which gives one change, not two.
  const auto userChanges = RecordDifference::between(stored, atLoad, edited);
  ASSERT_EQ(userChanges.size(), 1u);
  EXPECT_FALSE(userChanges[0].byPage);
}

}  // namespace
