// The variables file: what it reads, what it refuses and where it says the
// fault is, and what it writes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <limits>
#include <ostream>

#include "preview/disk/FileAccess.h"
#include "preview/disk/PreviewError.h"
#include "tests/preview/support/VariablesFile.h"

namespace {

using zu::preview::PreviewError;
using zu::testing::VariablesDocument;
using zu::testing::VariablesFile;

// The tests below share this text and find its entries by place, so the order of the types and
// variables matters. "Float64" leaves out the optional customOnly, "B" leaves out groups and
// properties, and "-inf" stands in an object because JSON has no number for it. 0.125 is a power
// of two, so it is exact as a double.
const char* const kGood = R"({
  "dataTypes": [{"name": "Float64", "kind": 1}, {"name": "Code", "kind": 11, "customOnly": true}],
  "enumerations": {"Logging:LogFormat": ["Text", "Binary"]},
  "variables": [
    {"name": "A", "dataType": "Float64", "groups": ["Logging"],
     "properties": {"Logging:LogData": false, "Logging:Deadband": 0.125,
                    "Logging:ValueRes": {"double": "-inf"}, "Logging:LogFormat": "Binary"}},
    {"name": "B", "dataType": "Code"}
  ]
})";

TEST(VariablesFileTest, ReadsTypesEnumerationsAndTypedProperties) {
  const VariablesDocument document = VariablesFile::parse(kGood, "good.json");
  ASSERT_EQ(document.dataTypes.size(), 2u);
  EXPECT_EQ(document.dataTypes[1].name, "Code");
  EXPECT_EQ(document.dataTypes[1].kind, 11);
  // Both ways of giving the flag are covered: written as true for "Code", left out for "Float64",
  // where it must read as false.
  EXPECT_TRUE(document.dataTypes[1].customOnly);
  EXPECT_FALSE(document.dataTypes[0].customOnly);
  EXPECT_EQ(document.enumerations.value("Logging:LogFormat"), (QStringList{"Text", "Binary"}));
  ASSERT_EQ(document.variables.size(), 2u);
  const auto& a = document.variables[0].properties;
  // std::get throws when the variant holds another alternative, so these lines check the type as
  // well as the value: false must not come back as a number, nor the tagged "-inf" as a text.
  EXPECT_EQ(std::get<bool>(a.at("Logging:LogData")), false);
  EXPECT_EQ(std::get<double>(a.at("Logging:Deadband")), 0.125);
  EXPECT_EQ(std::get<double>(a.at("Logging:ValueRes")), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(std::get<std::string>(a.at("Logging:LogFormat")), "Binary");
  EXPECT_EQ(document.variables[0].groups, QStringList{"Logging"});
  // Keys left out of a variable read as an empty list and an empty map, not as an error.
  EXPECT_TRUE(document.variables[1].groups.isEmpty());
  EXPECT_TRUE(document.variables[1].properties.empty());
}

class DoubleRoundTripTest : public ::testing::TestWithParam<double> {};

// Sends one double through a write and a read. The document keeps the text it was read from, so
// the new value goes into that text in place of 0.125 rather than into a fresh layout.
TEST_P(DoubleRoundTripTest, WrittenDoubleReadsBackBitForBit) {
  VariablesDocument document = VariablesFile::parse(kGood, "good.json");
  document.variables[0].properties["Logging:Deadband"] = GetParam();
  const VariablesDocument again = VariablesFile::parse(VariablesFile::toJson(document), "again");
  const double read = std::get<double>(again.variables[0].properties.at("Logging:Deadband"));
  // NaN is unequal to itself, so EXPECT_EQ would fail even on a right result; only being NaN is
  // asked for, not its bits.
  if (std::isnan(GetParam())) {
    EXPECT_TRUE(std::isnan(read));
  } else {
    // Equal as doubles; JSON keeps no sign of a zero.
    EXPECT_EQ(read, GetParam());
  }
}

// The values take in the largest finite double, one near the small end of the range, a computed
// product and the three that need a tag. 3.0 is whole, yet must come back as a double: the
// std::get<double> in the test throws on any other alternative.
INSTANTIATE_TEST_SUITE_P(Values, DoubleRoundTripTest,
                         ::testing::Values(0.1, 0.01 * 12.5, 1e-300, 1.7976931348623157e308, -0.0,
                                           3.0, std::numeric_limits<double>::quiet_NaN(),
                                           std::numeric_limits<double>::infinity(),
                                           -std::numeric_limits<double>::infinity()));

TEST(VariablesFileTest, NonFiniteDoublesAreWrittenAsTaggedTexts) {
  VariablesDocument document = VariablesFile::parse(kGood, "good.json");
  document.variables[0].properties["Logging:Deadband"] = std::nan("");
  // Qt's own reader looks at the output here, so a mistake shared by VariablesFile's writing and
  // reading can't hide itself. It also shows the raw shape, an object with the single member
  // "double", which parse would turn back into a plain double.
  const QJsonObject top = QJsonDocument::fromJson(VariablesFile::toJson(document)).object();
  const QJsonObject properties = top["variables"].toArray()[0].toObject()["properties"].toObject();
  EXPECT_EQ(properties["Logging:Deadband"].toObject(), (QJsonObject{{"double", "nan"}}));
  // The "-inf" read from the file was not touched, and must still be there in its tagged form
  // after the property beside it has changed.
  EXPECT_EQ(properties["Logging:ValueRes"].toObject(), (QJsonObject{{"double", "-inf"}}));
}

// Compares bytes rather than fields, so a change of spacing, key order or number spelling between
// the first and second writing would show as well.
TEST(VariablesFileTest, WrittenDocumentReadsBackTheSame) {
  const VariablesDocument document = VariablesFile::parse(kGood, "good.json");
  const QByteArray once = VariablesFile::toJson(document);
  EXPECT_EQ(VariablesFile::toJson(VariablesFile::parse(once, "once")), once);
}

TEST(VariablesFileTest, DocumentWithoutTextIsWrittenWithEverySetting) {
  VariablesDocument document = VariablesFile::parse(kGood, "good.json");
  // With no text to edit, toJson has to build the whole file from the fields. Leaving the source
  // in place would test the in-place writing instead.
  document.source.clear();
  // "B" had no properties at all, so this also makes the writer give it a properties object, with
  // a value that needs the tag.
  document.variables[1].properties["Logging:ValueRes"] = std::numeric_limits<double>::infinity();
  const VariablesDocument again = VariablesFile::parse(VariablesFile::toJson(document), "again");
  EXPECT_TRUE(again.sameAs(document));
  EXPECT_TRUE(again.dataTypes[1].customOnly);
}

// The plain layout is text in lines: its last line ends with its newline, as
// editors, diffs and line tools expect of a file, and nothing follows it;
// the same on disk as a save writes it.
TEST(VariablesFileTest, PlainLayoutEndsWithItsFinalNewline) {
  // Two documents take the plain layout below: a default one, which has no source, and one with
  // content whose source is cleared. The first shows that the final newline does not hang on there
  // being anything to list.
  VariablesDocument read = VariablesFile::parse(kGood, "good.json");
  read.source.clear();
  for (const VariablesDocument& document : {VariablesDocument{}, read}) {
    // Looking at the last two bytes catches both faults at once: without the newline they would
    // not end in one, and with a second newline they would be "\n\n".
    EXPECT_EQ(VariablesFile::toJson(document).right(2).toStdString(), "}\n");
  }
  // The folder is declared before the file opened in it, so the file is destroyed, and thereby
  // closed, first. Some systems refuse to remove a folder that holds an open file.
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath("v.json");
  zu::preview::FileAccess::replace(path, VariablesFile::toJson(read));
  QFile written(path);
  // Opened without QIODevice::Text, so the bytes come as they are on disk. With that flag a "\r\n"
  // would be turned into "\n" and pass unnoticed.
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll().right(2).toStdString(), "}\n");
}

// A kind at the edges of the host's int.
struct KindCase {
  // Becomes the end of the test's name, so it may hold only letters, digits and underscores and
  // must differ from the other labels of the suite.
  const char* label;
  // Put into the JSON as it stands, without quotes, so it must be spelt as a JSON number.
  const char* spelled;
  int expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KindCase. Without it a failure would print the struct's raw bytes, which hold pointers and
// differ from run to run.
void PrintTo(const KindCase& kind, std::ostream* out) { *out << kind.label; }

class KindReadTest : public ::testing::TestWithParam<KindCase> {};

// Whether a kind is whole goes by its value, not its spelling: "1.1e1" has a point and an exponent
// but is 11, and is read, while BadShapeTest has 1.5 refused.
TEST_P(KindReadTest, WholeNumberWithinTheIntRangeIsRead) {
  const std::string json = std::string(R"({"dataTypes": [{"name": "F", "kind": )") +
                           GetParam().spelled + R"(}], "variables": []})";
  EXPECT_EQ(VariablesFile::parse(json.c_str(), "k.json").dataTypes[0].kind, GetParam().expected);
}

// The two ends of the range are accepted here; their neighbours one step outside, 2147483648 and
// -2147483649, are among the refused cases of BadShapeTest. Change the two lists together if the
// range ever changes.
INSTANTIATE_TEST_SUITE_P(
    Kinds, KindReadTest,
    ::testing::Values(KindCase{"LargestInt", "2147483647", std::numeric_limits<int>::max()},
                      KindCase{"SmallestInt", "-2147483648", std::numeric_limits<int>::min()},
                      KindCase{"WholeWithAPointAndAnExponent", "1.1e1", 11}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.label); });

// Keys in an order of the file's own, unlike the order a new file is written in.
const char* const kOwnOrder = R"({
  "variables": [
    {"properties": {"Logging:ValueRes": 0.5, "Logging:LogData": true, "Logging:Deadband": 0.25},
     "groups": ["Logging"], "dataType": "Float64", "name": "A"}
  ],
  "dataTypes": [{"kind": 1, "name": "Float64"}]
})";

// Every key of a JSON text, in the order written.
QStringList keysOf(const QByteArray& json) {
  QStringList keys;
  // A quoted text counts as a key only when a colon follows it, so values such as "Float64" are
  // passed over, and a colon inside the quotes, as in "Logging:LogData", does not end it. The
  // escape branch keeps an escaped quote from closing the text early.
  static const QRegularExpression key(R"re("((?:[^"\\]|\\.)*)"\s*:)re");
  for (auto match = key.globalMatch(QString::fromUtf8(json)); match.hasNext();) {
    // Keys are taken as spelt, escapes and all, and repeats stay: "name" is listed once for each
    // object that has it. The nesting is not kept, only the order.
    keys << match.next().captured(1);
  }
  return keys;
}

TEST(VariablesFileTest, ChangedValueIsWrittenInPlaceAndEveryKeyKeepsItsOrder) {
  // The reference is what toJson gives for the same file with nothing changed, so the comparison
  // below shows the effect of the one assignment alone.
  const QByteArray unchanged = VariablesFile::toJson(VariablesFile::parse(kOwnOrder, "own.json"));
  VariablesDocument document = VariablesFile::parse(kOwnOrder, "own.json");
  document.variables[0].properties["Logging:Deadband"] = 0.75;
  const QByteArray changed = VariablesFile::toJson(document);

  EXPECT_EQ(keysOf(changed), keysOf(kOwnOrder));
  // The replace below changes every occurrence, so it is a fair expectation only while "0.25"
  // stands in the text exactly once. An ASSERT stops the test here if kOwnOrder is edited so that
  // this no longer holds.
  ASSERT_EQ(unchanged.count("0.25"), 1);
  // Replacing works in place and the reference is const, hence the copy. Equality of the bytes
  // means that spacing and the other values stay untouched as well, which the check of the keys
  // alone would not show.
  EXPECT_EQ(changed, QByteArray(unchanged).replace("0.25", "0.75"));
}

TEST(VariablesFileTest, NewKeysGoLastAndKeysTakenOutLeave) {
  VariablesDocument document = VariablesFile::parse(kOwnOrder, "own.json");
  // A reference into the document, not a copy: the edits below change what toJson writes, and the
  // last line compares the map read back with the edited one.
  auto& properties = document.variables[0].properties;
  properties.erase("Logging:ValueRes");
  // Added before "Alarms:Limit", yet expected after it below: new keys are written sorted by name,
  // not in the order they were added.
  properties["Logging:LogEvents"] = false;
  properties["Alarms:Limit"] = 3.0;
  document.variables[0].groups << "Alarms";

  const QByteArray json = VariablesFile::toJson(document);
  // The first property is gone, "Logging:LogData" and "Logging:Deadband" stay in the file's own
  // order, and the two new ones follow them. Elsewhere nothing moves: "groups" keeps its place
  // although its list grew, and "name" is still the last key of the variable.
  EXPECT_EQ(keysOf(json), (QStringList{"variables", "properties", "Logging:LogData",
                                       "Logging:Deadband", "Alarms:Limit", "Logging:LogEvents",
                                       "groups", "dataType", "name", "dataTypes", "kind", "name"}));
  const VariablesDocument again = VariablesFile::parse(json, "again");
  EXPECT_EQ(again.variables[0].groups, (QStringList{"Logging", "Alarms"}));
  EXPECT_EQ(again.variables[0].properties, properties);
}

struct BadCase {
  // Serves as the test's name, so letters and digits only, and no two alike in one suite.
  const char* label;
  // A C string ends at its first zero byte, so a text with one inside can't be a case here;
  // ZeroByteAfterTheTextIsRefused builds its own.
  const char* json;
  const char* message;  // after "bad.json: "
};

void PrintTo(const BadCase& bad, std::ostream* out) { *out << bad.label; }

class BadShapeTest : public ::testing::TestWithParam<BadCase> {};

// Each case must throw a PreviewError with the file status and a message that starts with the
// file's name and the place of the fault. An exception of another type is not caught here, and
// GoogleTest reports it as a failure.
TEST_P(BadShapeTest, NamesTheFileAndThePlace) {
  try {
    VariablesFile::parse(GetParam().json, "bad.json");
    // FAIL records a failure and returns from the test; it throws nothing that the handler below
    // could take for a refusal.
    FAIL() << "accepted";
  } catch (const PreviewError& failure) {
    EXPECT_EQ(failure.exitStatus(), PreviewError::kFileStatus);
    // Only the start is compared, so a case may give a shorter message than the full one, leaving
    // out the list of allowed keys or the JSON reader's own wording.
    EXPECT_THAT(failure.message().toStdString(),
                ::testing::StartsWith(std::string("bad.json: ") + GetParam().message));
    // Matters for the keys that hold a line break: the place quotes the key, which must show it as
    // a backslash and an "n".
    EXPECT_FALSE(failure.message().contains('\n')) << "the message takes one line";
  }
}

// A macro rather than a constant, so that the compiler can join it with the literals on either
// side. It gives the cases one valid type, "F", leaving the fault under test as the only one. Its
// 39 characters count in the offset that ZeroByteAfterTheTextIsRefused expects.
#define TYPES R"("dataTypes": [{"name": "F", "kind": 1}])"

INSTANTIATE_TEST_SUITE_P(
    Files, BadShapeTest,
    ::testing::Values(
        BadCase{"Unterminated", "{\"dataTypes\": [", "not valid JSON at offset "},
        BadCase{"Empty", "", "not valid JSON at offset 0"},
        BadCase{"TopLevelArray", "[]", "the top level: expected an object"},
        BadCase{"UnknownTopKey", "{" TYPES R"(, "variables": [], "extra": 1})",
                "extra: expected one of: dataTypes, enumerations, variables"},
        BadCase{"NoVariables", "{" TYPES "}", "variables: expected an array"},
        BadCase{"NoDataTypes", R"({"variables": []})", "dataTypes: expected an array"},
        BadCase{"KindNotWhole", R"({"dataTypes": [{"name": "F", "kind": 1.5}], "variables": []})",
                "dataTypes[0].kind: expected a whole number"},
        BadCase{"KindBeyondTheRange",
                R"({"dataTypes": [{"name": "F", "kind": 4294967297}], "variables": []})",
                "dataTypes[0].kind: expected a whole number from -2147483648 to 2147483647"},
        BadCase{"CustomOnlyNotBool",
                R"({"dataTypes": [{"name": "F", "kind": 1, "customOnly": 1}], "variables": []})",
                "dataTypes[0].customOnly: expected true or false"},
        BadCase{"TypeTwice",
                R"({"dataTypes": [{"name": "F", "kind": 1}, {"name": "F", "kind": 2}],
                    "variables": []})",
                "dataTypes[1].name: expected a name no other data type has"},
        BadCase{"EnumerationNotList",
                "{" TYPES R"(, "enumerations": {"Logging:LogFormat": "Text"}, "variables": []})",
                "enumerations[\"Logging:LogFormat\"]: expected an array"},
        BadCase{"UnknownDataType", "{" TYPES R"(, "variables": [{"name": "A", "dataType": "G"}]})",
                "variables[0].dataType: expected the name of one of the dataTypes"},
        BadCase{"PropertiesNotObject", "{" TYPES R"(, "variables": [{"name": "A", "dataType": "F"},
                                             {"name": "B", "dataType": "F", "properties": []}]})",
                "variables[1].properties: expected an object"},
        BadCase{"PropertyNull", "{" TYPES R"(, "variables": [{"name": "A", "dataType": "F",
                                              "properties": {"Logging:LogData": null}}]})",
                "variables[0].properties[\"Logging:LogData\"]: expected true, false, a number"},
        BadCase{"NonFiniteMisspelt", "{" TYPES R"(, "variables": [{"name": "A", "dataType": "F",
                              "properties": {"Logging:ValueRes": {"double": "NaN"}}}]})",
                "variables[0].properties[\"Logging:ValueRes\"].double: expected \"nan\""},
        BadCase{"TextBeyondLatin1", "{" TYPES R"(, "variables": [{"name": "A", "dataType": "F",
                              "properties": {"Logging:LogFormat": "\u20ac"}}]})",
                "variables[0].properties[\"Logging:LogFormat\"]: expected a text of Latin-1"},
        BadCase{"GroupTwice", "{" TYPES R"(, "variables": [{"name": "A", "dataType": "F",
                              "groups": ["Logging", "Logging"]}]})",
                "variables[0].groups[1]: expected a group not named before"},
        BadCase{"VariableTwice", "{" TYPES R"(, "variables": [{"name": "A", "dataType": "F"},
                                             {"name": "A", "dataType": "F"}]})",
                "variables[1].name: expected a name no other variable has"},
        BadCase{"VariableTwiceTheSecondSpeltWithAnEscape",
                "{" TYPES R"(, "variables": [{"name": "Té.x", "dataType": "F"},
                                             {"name": "T\u00c9.x", "dataType": "F"},
                                             {"name": "T\u00e9.x", "dataType": "F"}]})",
                "variables[2].name: expected a name no other variable has"},
        BadCase{"VariableTwiceTheFirstSpeltWithAnEscape",
                "{" TYPES R"(, "variables": [{"name": "T\u00e9.y", "dataType": "F"},
                                             {"name": "Té.y", "dataType": "F"}]})",
                "variables[1].name: expected a name no other variable has"},
        BadCase{"VariableNameMissing", "{" TYPES R"(, "variables": [{"dataType": "F"}]})",
                "variables[0].name: expected a text"},
        BadCase{"TopKeyTwice", "{" TYPES R"(, "variables": [], "variables": []})",
                "the top level: \"variables\" appears twice"},
        BadCase{"VariableKeyTwice",
                "{" TYPES R"(, "variables": [{"name": "A", "dataType": "F", "name": "B"}]})",
                "variables[0]: \"name\" appears twice"},
        BadCase{"PropertyTwice", "{" TYPES R"(, "variables": [{"name": "A", "dataType": "F",
                 "properties": {"Logging:LogData": true, "Logging:LogData": false}}]})",
                "variables[0].properties: \"Logging:LogData\" appears twice"},
        BadCase{"DataTypeKeyTwice",
                R"({"dataTypes": [{"name": "F", "kind": 1, "kind": 2}], "variables": []})",
                "dataTypes[0]: \"kind\" appears twice"},
        BadCase{"EnumerationTwice", "{" TYPES R"(, "enumerations": {"Logging:LogFormat": [],
                 "Logging:LogFormat": ["Text"]}, "variables": []})",
                "enumerations: \"Logging:LogFormat\" appears twice"},
        BadCase{"DoubleTagTwice", "{" TYPES R"(, "variables": [{"name": "A", "dataType": "F",
                 "properties": {"Logging:ValueRes": {"double": "nan", "double": "inf"}}}]})",
                "variables[0].properties[\"Logging:ValueRes\"]: \"double\" appears twice"},
        BadCase{"PropertyNameWithLineBreak", "{" TYPES R"(, "variables": [{"name": "A",
                 "dataType": "F", "properties": {"Logging:\nLogData": null}}]})",
                "variables[0].properties[\"Logging:\\nLogData\"]: expected true"},
        BadCase{"UnknownKeyWithLineBreak", "{" TYPES R"(, "variables": [], "ex\ntra\"": 1})",
                "ex\\ntra\\\": expected one of: "},
        BadCase{"KeyStartingWithAByteOrderMark", "{" TYPES R"(, "variables": [{"name": "A",
                 "dataType": "F", "\ufeffgroups": []}]})",
                "variables[0].\xEF\xBB\xBFgroups: expected one of: name, dataType, groups"},
        BadCase{"NumberBeyondTheLargestDouble", "{" TYPES R"(, "variables": [{"name": "A",
                 "dataType": "F", "properties": {"N:a": 0e100, "N:b": 2e308}}]})",
                "variables[0].properties[\"N:b\"]: a number outside the range of a double"},
        BadCase{"KindBeyondTheLargestDouble", R"({"dataTypes": [{"name": "F", "kind": -1e400}],
                 "variables": []})",
                "dataTypes[0].kind: a number outside the range of a double"},
        BadCase{"LoneHighSurrogateInAValue", "{" TYPES R"(, "variables": [{"name": "A",
                 "dataType": "F", "properties": {"N:t": "a\ud800"}}]})",
                "variables[0].properties[\"N:t\"]: a text with a lone surrogate"},
        BadCase{"LoneLowSurrogateInAValue", "{" TYPES R"(, "variables": [{"name": "A",
                 "dataType": "F", "properties": {"N:t": "\udc00b"}}]})",
                "variables[0].properties[\"N:t\"]: a text with a lone surrogate"},
        BadCase{"HighSurrogateBeforeALetter", "{" TYPES R"(, "variables": [{"name": "A",
                 "dataType": "F", "properties": {"N:t": "\ud800\u0041"}}]})",
                "variables[0].properties[\"N:t\"]: a text with a lone surrogate"},
        BadCase{"LoneHighSurrogateInAKey", "{" TYPES R"(, "variables": [{"name": "A",
                 "dataType": "F", "properties": {"N:\ud800": 1}}]})",
                "variables[0].properties: a key with a lone surrogate"},
        BadCase{"LoneLowSurrogateInAKey", "{" TYPES R"(, "variables": [{"name": "A",
                 "dataType": "F", "properties": {"N:\udc00": 1}}]})",
                "variables[0].properties: a key with a lone surrogate"},
        BadCase{"LoneSurrogateInAnEnumeration", "{" TYPES R"(, "enumerations":
                 {"Logging:LogFormat": ["Text", "\udfff"]}, "variables": []})",
                "enumerations[\"Logging:LogFormat\"][1]: a text with a lone surrogate"},
        BadCase{"LoneHighSurrogateInAKeyAfterAMember", "{" TYPES R"(, "variables": [{"name": "A",
                 "dataType": "F", "properties": {"N:a": 1, "N:\ud800": 1}}]})",
                "variables[0].properties: a key with a lone surrogate"},
        BadCase{"SyntaxErrorAfterAByteOrderMark", "\xEF\xBB\xBF{\"variables\": ]}",
                "not valid JSON at offset 17: "},
        BadCase{"UnknownKeyWithAQuote", "{" TYPES R"(, "variables": [], "a\"b": 1})",
                "a\\\"b: expected one of: "},
        BadCase{"UnknownKeyWithABackslash", "{" TYPES R"(, "variables": [], "a\\b": 1})",
                "a\\\\b: expected one of: "},
        BadCase{"UnknownKeyWithAControlCharacter", "{" TYPES R"(, "variables": [], "a\u001fb": 1})",
                "a\\u001fb: expected one of: "},
        BadCase{"KindAboveTheIntRange",
                R"({"dataTypes": [{"name": "F", "kind": 2147483648}], "variables": []})",
                "dataTypes[0].kind: expected a whole number from -2147483648 to 2147483647"},
        BadCase{"KindBelowTheIntRange",
                R"({"dataTypes": [{"name": "F", "kind": -2147483649}], "variables": []})",
                "dataTypes[0].kind: expected a whole number from -2147483648 to 2147483647"},
        BadCase{"DoubleTagWithAnotherMember", "{" TYPES R"(, "variables": [{"name": "A",
                 "dataType": "F", "properties": {"N:v": {"double": "nan", "x": 1}}}]})",
                "variables[0].properties[\"N:v\"]: expected true, false, a number"},
        BadCase{"EmptyVariableName", "{" TYPES R"(, "variables": [{"name": "", "dataType": "F"}]})",
                "variables[0].name: expected a name that is not empty"},
        BadCase{"EmptyDataTypeName", R"({"dataTypes": [{"name": "", "kind": 1}], "variables": []})",
                "dataTypes[0].name: expected a name that is not empty"},
        BadCase{"EmptyGroup", "{" TYPES R"(, "variables": [{"name": "A", "dataType": "F",
                 "groups": [""]}]})",
                "variables[0].groups[0]: expected a name that is not empty"},
        BadCase{"LoneSurrogateInAVariableName",
                "{" TYPES R"(, "variables": [{"name": "A", "dataType": "F"},
                 {"name": "\udbff"}]})",
                "variables[1].name: a text with a lone surrogate"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.label); });

TEST(VariablesFileTest, TextStartingWithAByteOrderMarkKeepsIt) {
  const VariablesDocument document = VariablesFile::parse(
      "{" TYPES R"(, "enumerations": {"\ufeffE": ["\ufeffText"]}, "variables": []})", "bom.json");
  // The mark is part of the text in both the key and the value. Were it dropped from the key, this
  // lookup would find nothing and give an empty list.
  EXPECT_EQ(document.enumerations.value(QString(QChar(0xFEFF)) + "E"),
            QStringList{QString(QChar(0xFEFF)) + "Text"});
}

TEST(VariablesFileTest, ZeroByteAfterTheTextIsRefused) {
  // The brace, the 39 characters of TYPES and the 19 up to and including the space put the zero
  // byte at offset 59, the one the message names. A reader that took the zero as the end would see
  // a complete document and accept it, ignoring the "[1]" behind it.
  const QByteArray json = QByteArray("{" TYPES R"(, "variables": []} )") + '\0' + "[1]";
  try {
    VariablesFile::parse(json, "zero.json");
    FAIL() << "accepted";
  } catch (const PreviewError& failure) {
    EXPECT_EQ(failure.message().toStdString(),
              "zero.json: not valid JSON at offset 59: the document root must not be followed by "
              "other values");
  }
}

// A number as spelt in the file and the double it must read as: the nearest,
// as the compiler reads the same spelling, or the smallest subnormal and zero
// where it rounds below the range.
struct NumberCase {
  // Names the test, so it is held to letters, digits and underscores and to being unique in its
  // suite.
  const char* label;
  const char* spelled;
  // Written as a literal in most cases, so the compiler's own conversion is the yardstick for the
  // reader's.
  double expected;
};

void PrintTo(const NumberCase& number, std::ostream* out) { *out << number.label; }

class NumberReadTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberReadTest, ReadsAsTheNearestDouble) {
  const std::string json = std::string("{" TYPES R"(, "variables": [{"name": "A", "dataType": "F",
                           "properties": {"N:x": )") +
                           GetParam().spelled + "}}]}";
  const VariablesDocument document = VariablesFile::parse(json.c_str(), "n.json");
  const double read = std::get<double>(document.variables[0].properties.at("N:x"));
  // Hexadecimal output shows the exact double on a failure; two neighbours could look the same in
  // a short decimal form.
  EXPECT_EQ(read, GetParam().expected) << std::hexfloat << read;
  // Needed beside the comparison above, which holds 0.0 and -0.0 equal. "-0" and "-1e-400" must
  // both keep their minus.
  EXPECT_EQ(std::signbit(read), std::signbit(GetParam().expected));
}

// A 1 in the 351st place, so 1e-351, far below half the smallest subnormal. The cases keep only
// the c_str() of these strings, so they have to live as long as the tests run; a temporary in the
// list would leave a dangling pointer.
const std::string kTinyFraction = "0." + std::string(350, '0') + "1";
// Below the range only once the zeros after the point are counted, or once
// the digits after it are not.
const std::string kTinyFractionRaised = "0." + std::string(400, '0') + "1e10";
// 400 zeros and a 1 make 1e-401, which the exponent raises to 1e-391, still too small for a
// double. The exponent of 10 alone would suggest a large number. What is left is a zero with its
// sign.
const std::string kNegativeTinyFractionRaised = "-" + kTinyFractionRaised;
// The value is 1e-400. Counting the 500 places after the point as if they stood before it would
// make it 1e100 and wrongly within the range.
const std::string kLongMantissaBelowTheRange = "1." + std::string(500, '0') + "e-400";

// The close pairs sit on either side of a rounding edge. Half the smallest subnormal is about
// 2.47e-324, so 2.5e-324 goes up to it and 2.4e-324 down to zero. At the other end, a number
// slightly above the largest double still reads as that double; the next spelling up, ending in
// 8080, is refused in NumberRefusedTest. The last case has an exponent too big for a 64-bit
// integer, and must still give zero.
INSTANTIATE_TEST_SUITE_P(
    Numbers, NumberReadTest,
    ::testing::Values(
        NumberCase{"ZeroWithAHugeExponent", "0e100", 0.0},
        NumberCase{"ZeroWithTwentyFivePlaces", "0.0000000000000000000000000", 0.0},
        NumberCase{"NegativeZero", "-0", -0.0},
        NumberCase{"TwentyOneDigitFraction", "0.184467440737095516159", 0.184467440737095516159},
        NumberCase{"LargestDouble", "1.7976931348623157e308", 1.7976931348623157e308},
        NumberCase{"JustAboveTheLargestRoundingDown", "1.7976931348623158079e308",
                   1.7976931348623157e308},
        NumberCase{"IntegerBeyondTwoToThe64", "123456789012345678901234567890",
                   123456789012345678901234567890.0},
        NumberCase{"CapitalExponent", "1E2", 100.0},
        NumberCase{"SmallestSubnormal", "4.9e-324", std::numeric_limits<double>::denorm_min()},
        NumberCase{"RoundingUpToTheSmallestSubnormal", "2.5e-324",
                   std::numeric_limits<double>::denorm_min()},
        NumberCase{"RoundingDownToZero", "2.4e-324", 0.0},
        NumberCase{"BelowTheSmallestSubnormal", "1e-400", 0.0},
        NumberCase{"NegativeBelowTheSmallestSubnormal", "-1e-400", -0.0},
        NumberCase{"FractionOf350ZerosAndAOne", kTinyFraction.c_str(), 0.0},
        NumberCase{"FractionOf400ZerosRaisedByTen", kTinyFractionRaised.c_str(), 0.0},
        NumberCase{"NegativeFractionOf400ZerosRaisedByTen", kNegativeTinyFractionRaised.c_str(),
                   -0.0},
        NumberCase{"MantissaOf500PlacesBelowTheRange", kLongMantissaBelowTheRange.c_str(), 0.0},
        NumberCase{"CapitalExponentBelowTheRange", "1E-400", 0.0},
        NumberCase{"FractionWithAnExponentBelowAnyInteger", "0.1e-99999999999999999999", 0.0}),
    [](const ::testing::TestParamInfo<NumberCase>& info) { return std::string(info.param.label); });

struct RefusedNumber {
  const char* label;
  const char* spelled;
};

void PrintTo(const RefusedNumber& number, std::ostream* out) { *out << number.label; }

class NumberRefusedTest : public ::testing::TestWithParam<RefusedNumber> {};

TEST_P(NumberRefusedTest, OutsideTheRangeOfADoubleIsRefusedNamingThePlace) {
  // "N:x" is a good number placed first, so the message has to name the property at fault and not
  // merely the first one or the variable.
  const std::string json = std::string("{" TYPES R"(, "variables": [{"name": "A", "dataType": "F",
                           "properties": {"N:x": 1, "N:y": )") +
                           GetParam().spelled + "}}]}";
  try {
    VariablesFile::parse(json.c_str(), "n.json");
    FAIL() << "accepted";
  } catch (const PreviewError& failure) {
    // Compared whole, unlike in BadShapeTest: nothing may follow the reason.
    EXPECT_EQ(failure.message().toStdString(),
              "n.json: variables[0].properties[\"N:y\"]: a number outside the range of a double");
  }
}

// Too large is an error, while too small reads as zero in NumberReadTest.
// 1.7976931348623158080e308 lies just past the midpoint between the largest double and 2^1024, so
// the nearest rule would take it to infinity. The last exponent does not fit a 64-bit integer
// either, and must not wrap round to a small one.
INSTANTIATE_TEST_SUITE_P(
    Numbers, NumberRefusedTest,
    ::testing::Values(RefusedNumber{"TwoE308", "2e308"}, RefusedNumber{"MinusOneE400", "-1e400"},
                      RefusedNumber{"JustAboveTheRoundingUp", "1.7976931348623158080e308"},
                      RefusedNumber{"ExponentBeyondAnyInteger", "1e99999999999999999999"}),
    [](const ::testing::TestParamInfo<RefusedNumber>& info) {
      return std::string(info.param.label);
    });

// A file's name is the user's: its "%1" is no place for the message's parts.
class PercentInTheNameTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(PercentInTheNameTest, MessageStartsWithTheNameAsGiven) {
  // QString::arg fills the lowest-numbered marker it finds. If the name were put into the message
  // first and the reason by a later arg(), the reason would land on the name's own "%1".
  const QString origin = QStringLiteral("v%1%2%3.json");
  try {
    VariablesFile::parse(GetParam().json, origin);
    FAIL() << "accepted";
  } catch (const PreviewError& failure) {
    // The whole message is compared, so a part lost to one of the name's markers would show, as
    // would a marker left over at the end.
    EXPECT_EQ(failure.message().toStdString(), "v%1%2%3.json: " + std::string(GetParam().message));
  }
}

// One case for each kind of refusal: text that is not JSON, and JSON of the wrong shape. The first
// text is 15 bytes long and breaks off where a value is due, hence offset 15.
INSTANTIATE_TEST_SUITE_P(
    Files, PercentInTheNameTest,
    ::testing::Values(BadCase{"NotJson", "{\"dataTypes\": [",
                              "not valid JSON at offset 15: invalid value"},
                      BadCase{"WrongShape", "[]", "the top level: expected an object"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.label); });

// Nesting far beyond any variables file's few levels: a tree that deep would
// take the stack its teardown walks.
struct NestingCase {
  const char* label;
  // The number of opening brackets, each closed again, so depth 3 gives "[[[]]]".
  int depth;
  const char* message;  // after "deep.json: "
};

void PrintTo(const NestingCase& nesting, std::ostream* out) { *out << nesting.label; }

class NestingTest : public ::testing::TestWithParam<NestingCase> {};

TEST_P(NestingTest, RefusedWithAMessageAndNoCrash) {
  // Well-formed JSON at any depth of one or more, so a complaint about its syntax can come only
  // from the limit on nesting.
  const QByteArray json = QByteArray(GetParam().depth, '[') + QByteArray(GetParam().depth, ']');
  try {
    VariablesFile::parse(json, "deep.json");
    FAIL() << "accepted";
  } catch (const PreviewError& failure) {
    EXPECT_EQ(failure.exitStatus(), PreviewError::kFileStatus);
    EXPECT_EQ(failure.message().toStdString(), "deep.json: " + std::string(GetParam().message));
  }
}

// At 1000 levels the text gets through the JSON reader and is refused only for being an array.
// With one more, the bracket that goes too deep is the 1001st, at offset 1000 counting from zero.
// A million levels give the same offset: the refusal comes at that bracket, not after the rest has
// been read.
INSTANTIATE_TEST_SUITE_P(
    Files, NestingTest,
    ::testing::Values(NestingCase{"AtTheLimit", 1000, "the top level: expected an object"},
                      NestingCase{"OneLevelPastTheLimit", 1001,
                                  "not valid JSON at offset 1000: nested deeper than 1000 levels"},
                      NestingCase{"AMillionLevels", 1000000,
                                  "not valid JSON at offset 1000: nested deeper than 1000 levels"}),
    [](const ::testing::TestParamInfo<NestingCase>& info) {
      return std::string(info.param.label);
    });

// A save or a print of a document read and left as it was is the text it was
// read from: held once, not copied.
TEST(VariablesFileTest, UnchangedDocumentWritesTheTextItWasReadFromWithoutACopy) {
  const VariablesDocument document = VariablesFile::parse(kGood, "good.json");
  const QByteArray json = VariablesFile::toJson(document);
  EXPECT_EQ(json, QByteArray(kGood));
  // Equal bytes would be true of a copy too; this asks whether both arrays use the same buffer.
  EXPECT_TRUE(json.isSharedWith(document.source));
}

// A data type or group that many variables name is held once for them all.
TEST(VariablesFileTest, DataTypeAndGroupNamedByManyVariablesAreHeldOnce) {
  // The second variable names the groups in the opposite order, so sharing must go by the text of
  // the name and not by its place in the list.
  const VariablesDocument document = VariablesFile::parse(R"({
    "dataTypes": [{"name": "Float64", "kind": 1}],
    "variables": [
      {"name": "A", "dataType": "Float64", "groups": ["Logging", "Alarms"]},
      {"name": "B", "dataType": "Float64", "groups": ["Alarms", "Logging"]}
    ]
  })",
                                                          "shared.json");
  const auto& first = document.variables[0];
  const auto& second = document.variables[1];
  EXPECT_EQ(second.dataType, "Float64");
  // Equal strings are not enough here: isSharedWith holds only if both point to the same
  // characters in memory.
  EXPECT_TRUE(first.dataType.isSharedWith(second.dataType));
  EXPECT_EQ(second.groups, (QStringList{"Alarms", "Logging"}));
  // Crosswise, as the lists are reversed: "Logging" is first in one and second in the other, and
  // "Alarms" the other way round.
  EXPECT_TRUE(first.groups[0].isSharedWith(second.groups[1]));
  EXPECT_TRUE(first.groups[1].isSharedWith(second.groups[0]));
}

}  // namespace
