// Saving the variables file into its own text: the bytes nobody changed stay
// as they stood, each variable's change is made as edits of its own text, and
// a text that does not read back as meant is told from one that does.
#include <gtest/gtest.h>

#include <malloc.h>

#include <cmath>
#include <functional>
#include <ostream>

#include "preview/disk/PreviewError.h"
#include "preview/text/VariablesText.h"
#include "tests/preview/support/VariablesFile.h"

namespace {

using zu::preview::PreviewError;
using zu::preview::PropertyValues;
using zu::preview::VariableRecord;
using zu::preview::VariablesText;
using zu::testing::VariablesDocument;
using zu::testing::VariablesFile;

// Laid out by hand, with spellings of numbers and texts of its own (a data
// type's name and a NaN's tag among them), a byte order mark, tabs and a line
// break of CR LF.
const char kOdd[] =
    "\xEF\xBB\xBF{ \"dataTypes\" : [ {\"name\":\"F\",\"kind\":1E0}, {\"kind\": 11, \"name\": "
    "\"S\"} ],\r\n"
    "\t\"variables\":[\n"
    "  {\"name\": \"A\",  \"dataType\": \"\\u0046\",\n"
    "   \"properties\": {\n"
    "\t\"N:big\": 123456789012345678901234567890,\n"
    "\t\"N:hundred\": 1E2,\n"
    "\t\"N:zero\": -0,\n"
    "\t\"N:tenth\": 0.10000000000000000555,\n"
    "\t\"N:nan\": { \"double\" : \"nan\" },\n"
    "\t\"N:text\": \"caf\\u00e9 \\/ \\\"q\\\"\"\n"
    "   }\n"
    "  },\n"
    "  {\"name\": \"B\", \"dataType\": \"S\", \"groups\": [ \"Logging\" ],"
    " \"properties\": {\"N:a\": 0e100, \"N:b\": 1.7976931348623157e308}}\n"
    "]}\n";

VariablesDocument odd() { return VariablesFile::parse(kOdd, "odd.json"); }

QByteArray oddWith(const char* before, const char* after) {
  QByteArray bytes(kOdd);
  EXPECT_EQ(bytes.count(before), 1) << before;
  return bytes.replace(before, after);
}

TEST(VariablesSaveTest, UnchangedDocumentIsWrittenAsItsOwnText) {
  EXPECT_EQ(VariablesFile::toJson(odd()), QByteArray(kOdd));
}

struct SaveCase {
  const char* label;
  std::function<void(VariablesDocument&)> change;
  const char* before;  // the one span of the file that changes,
  const char* after;   // and what it holds after the save
};

void PrintTo(const SaveCase& save, std::ostream* out) { *out << save.label; }

class OddFileSaveTest : public ::testing::TestWithParam<SaveCase> {};

TEST_P(OddFileSaveTest, OnlyTheChangedSpanDiffers) {
  VariablesDocument document = odd();
  GetParam().change(document);
  const QByteArray saved = VariablesFile::toJson(document);
  EXPECT_EQ(saved, oddWith(GetParam().before, GetParam().after));
  EXPECT_TRUE(VariablesFile::parse(saved, "saved").sameAs(document));
}

// Saved a variable at a time, each change taken in before the next is made,
// the file gets the same bytes: the variables after a changed one move by
// what its edits added or took away.
TEST_P(OddFileSaveTest, SavedAVariableAtATimeTheSameSpanDiffers) {
  VariablesDocument document = odd();
  GetParam().change(document);
  VariablesText text(kOdd, "odd.json");
  for (std::size_t index = 0; index < text.count(); ++index) {
    const VariableRecord& meant = document.variables[index];
    const VariablesText::Edits edits{{index, text.editsTo(index, meant)}};
    EXPECT_TRUE(text.readsBack(index, edits.at(index), meant)) << index;
    text.takeEdited(text.edited(edits), edits);
  }
  EXPECT_EQ(text.bytes(), oddWith(GetParam().before, GetParam().after));
  for (std::size_t index = 0; index < text.count(); ++index) {
    EXPECT_TRUE(text.variable(index).sameAs(document.variables[index])) << index;
  }
}

PropertyValues& propertiesOf(VariablesDocument& document, int index) {
  return document.variables[static_cast<std::size_t>(index)].properties;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, OddFileSaveTest,
    ::testing::Values(
        SaveCase{"OneNumber", [](VariablesDocument& d) { propertiesOf(d, 0)["N:hundred"] = 0.1; },
                 "\"N:hundred\": 1E2,", "\"N:hundred\": 0.1,"},
        SaveCase{"OneText", [](VariablesDocument& d) { propertiesOf(d, 0)["N:text"] = "x\"y"; },
                 R"("caf\u00e9 \/ \"q\"")", R"("x\"y")"},
        SaveCase{"ANumberToNonFinite",
                 [](VariablesDocument& d) { propertiesOf(d, 1)["N:a"] = -HUGE_VAL; }, "0e100",
                 R"({"double": "-inf"})"},
        SaveCase{"MemberAddedOnALineOfItsOwn",
                 [](VariablesDocument& d) { propertiesOf(d, 0)["N:more"] = true; },
                 "\"caf\\u00e9 \\/ \\\"q\\\"\"\n",
                 "\"caf\\u00e9 \\/ \\\"q\\\"\",\n\t\"N:more\": true\n"},
        SaveCase{"MemberAddedInline",
                 [](VariablesDocument& d) { propertiesOf(d, 1)["N:c"] = false; },
                 "1.7976931348623157e308}", "1.7976931348623157e308, \"N:c\": false}"},
        SaveCase{"MiddleMemberTakenOutWithItsLine",
                 [](VariablesDocument& d) { propertiesOf(d, 0).erase("N:zero"); },
                 "\t\"N:zero\": -0,\n", ""},
        SaveCase{"FirstMemberTakenOut",
                 [](VariablesDocument& d) { propertiesOf(d, 0).erase("N:big"); },
                 "\t\"N:big\": 123456789012345678901234567890,\n", ""},
        SaveCase{"LastMemberTakenOut",
                 [](VariablesDocument& d) { propertiesOf(d, 0).erase("N:text"); },
                 ",\n\t\"N:text\": \"caf\\u00e9 \\/ \\\"q\\\"\"", ""},
        SaveCase{"InlineMemberTakenOut",
                 [](VariablesDocument& d) { propertiesOf(d, 1).erase("N:a"); }, "\"N:a\": 0e100, ",
                 ""},
        SaveCase{"EveryMemberTakenOut", [](VariablesDocument& d) { propertiesOf(d, 1).clear(); },
                 "{\"N:a\": 0e100, \"N:b\": 1.7976931348623157e308}", "{}"},
        SaveCase{"EveryMemberOnItsLineReplacedByANewOne",
                 [](VariablesDocument& d) {
                   propertiesOf(d, 0).clear();
                   propertiesOf(d, 0)["N:new"] = 1.0;
                 },
                 "{\n\t\"N:big\": 123456789012345678901234567890,\n\t\"N:hundred\": 1E2,\n"
                 "\t\"N:zero\": -0,\n\t\"N:tenth\": 0.10000000000000000555,\n"
                 "\t\"N:nan\": { \"double\" : \"nan\" },\n\t\"N:text\": \"caf\\u00e9 \\/ "
                 "\\\"q\\\"\"\n   }",
                 "{\n\t\"N:new\": 1\n   }"},
        SaveCase{"OneTakenOutOneAdded",
                 [](VariablesDocument& d) {
                   propertiesOf(d, 1).erase("N:b");
                   propertiesOf(d, 1)["N:c"] = 2.5;
                 },
                 "\"N:b\": 1.7976931348623157e308", "\"N:c\": 2.5"},
        SaveCase{
            "GroupsAddedInTheVariablesLayout",
            [](VariablesDocument& d) { d.variables[0].groups = QStringList{"Logging"}; },
            "\t\"N:text\": \"caf\\u00e9 \\/ \\\"q\\\"\"\n   }\n",
            "\t\"N:text\": \"caf\\u00e9 \\/ \\\"q\\\"\"\n   },\n   \"groups\": [\"Logging\"]\n"},
        SaveCase{"GroupsReplaced",
                 [](VariablesDocument& d) {
                   d.variables[1].groups = QStringList{"A", "B"};
                 },
                 "[ \"Logging\" ]", "[\"A\", \"B\"]"},
        SaveCase{"DataTypeReplaced", [](VariablesDocument& d) { d.variables[1].dataType = "F"; },
                 "\"dataType\": \"S\"", "\"dataType\": \"F\""}),
    [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.label); });

struct LayoutCase {
  const char* label;
  const char* properties;  // of the one variable, as the file holds them
  const char* saved;       // after Logging:LogData true is added
};

void PrintTo(const LayoutCase& layout, std::ostream* out) { *out << layout.label; }

class AddedMemberLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

QByteArray fileWith(const char* properties) {
  return QByteArray(R"({"dataTypes": [{"name": "F", "kind": 1}], "variables": [
  {"name": "A", "dataType": "F",
   "properties": )") +
         properties + "}\n]}\n";
}

TEST_P(AddedMemberLayoutTest, TakesTheLayoutOfItsSiblings) {
  VariablesDocument document = VariablesFile::parse(fileWith(GetParam().properties), "l.json");
  document.variables[0].properties["Logging:LogData"] = true;
  EXPECT_EQ(VariablesFile::toJson(document), fileWith(GetParam().saved));
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, AddedMemberLayoutTest,
    ::testing::Values(LayoutCase{"Empty", "{}", R"({"Logging:LogData": true})"},
                      LayoutCase{"EmptyWithASpace", "{ }", R"({"Logging:LogData": true})"},
                      LayoutCase{"OneInline", R"({"A:x": 1})",
                                 R"({"A:x": 1, "Logging:LogData": true})"},
                      LayoutCase{"OneOnItsLine", "{\n      \"A:x\": 1\n   }",
                                 "{\n      \"A:x\": 1,\n      \"Logging:LogData\": true\n   }"},
                      LayoutCase{"TightColon", R"({"A:x":1,"A:y":2})",
                                 R"({"A:x":1,"A:y":2,"Logging:LogData":true})"}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.label); });

TEST(VariablesSaveTest, MemberTakenOutBeforeALineBreakLeavesTheLineBreak) {
  VariablesDocument document = VariablesFile::parse(
      fileWith("{\"A:a\": true, \"A:b\": false,\n      \"A:c\": 0.5, \"A:d\": 0.25}"), "l.json");
  document.variables[0].properties.erase("A:b");
  EXPECT_EQ(VariablesFile::toJson(document),
            fileWith("{\"A:a\": true,\n      \"A:c\": 0.5, \"A:d\": 0.25}"));
}

TEST(VariablesSaveTest, PropertiesAddedToAVariableWithoutThem) {
  const char* const json = R"({"dataTypes": [{"name": "F", "kind": 1}], "variables": [
  {"name": "A",
   "dataType": "F"}]})";
  VariablesDocument document = VariablesFile::parse(json, "p.json");
  document.variables[0].properties["Logging:LogData"] = false;
  document.variables[0].properties["Logging:Deadband"] = 0.5;
  EXPECT_EQ(VariablesFile::toJson(document),
            QByteArray(R"({"dataTypes": [{"name": "F", "kind": 1}], "variables": [
  {"name": "A",
   "dataType": "F",
   "properties": {"Logging:Deadband": 0.5, "Logging:LogData": false}}]})"));
}

// The reproduction: a variable nobody edits holds numbers a double reader
// gets wrong, another one changes; only the other one's text changes.
TEST(VariablesSaveTest, ExactNumbersOfAnUntouchedVariableStayAndTheFileStaysWhole) {
  const char* const json = R"({"dataTypes": [{"name": "F", "kind": 1}], "variables": [
  {"name": "Kept", "dataType": "F", "properties": {"N:a": 0e100, "N:b": 1.7976931348623157e308,
   "N:c": 0.184467440737095516159}},
  {"name": "Edited", "dataType": "F", "properties": {}}
]}
)";
  VariablesDocument document = VariablesFile::parse(json, "r.json");
  document.variables[1].properties["Logging:LogEvents"] = true;
  EXPECT_EQ(VariablesFile::toJson(document),
            QByteArray(json).replace(R"("properties": {}})",
                                     R"("properties": {"Logging:LogEvents": true}})"));
}

// Variables whose groups stand last or are absent, each saved with the group
// and a setting: a value replaced right where a member is added, and two
// members added at one place, in a file of more variables than a handful.
TEST(VariablesSaveTest, GroupAndSettingAddedToEachOfManyVariables) {
  QByteArray json = R"({"dataTypes": [{"name": "F", "kind": 1}], "variables": [)";
  QByteArray expected = json;
  for (int index = 0; index < 24; ++index) {
    const QByteArray head = (index == 0 ? "\n  " : ",\n  ") + QByteArray(R"({"name": "V)") +
                            QByteArray::number(index) + R"(", "dataType": "F")";
    json += head + (index % 2 ? R"(, "groups": []})" : "}");
    expected += head + R"(, "groups": ["Logging"], "properties": {"Logging:LogData": true}})";
  }
  json += "\n]}\n";
  expected += "\n]}\n";
  VariablesDocument document = VariablesFile::parse(json, "many.json");
  for (auto& variable : document.variables) {
    variable.groups = QStringList{"Logging"};
    variable.properties["Logging:LogData"] = true;
  }
  EXPECT_EQ(VariablesFile::toJson(document), expected);
}

// Changes a save cannot make as edits of values: the document is written anew
// and reads back as it is.
struct RewriteCase {
  const char* label;
  std::function<void(VariablesDocument&)> change;
};

void PrintTo(const RewriteCase& rewrite, std::ostream* out) { *out << rewrite.label; }

class ChangeBeyondTheValuesTest : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(ChangeBeyondTheValuesTest, WrittenInThePlainLayoutAndReadsBackAsTheDocument) {
  VariablesDocument document = odd();
  GetParam().change(document);
  const QByteArray saved = VariablesFile::toJson(document);
  EXPECT_TRUE(saved.startsWith("{\n    \"dataTypes\"")) << saved.constData();
  EXPECT_TRUE(VariablesFile::parse(saved, "saved").sameAs(document));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangeBeyondTheValuesTest,
    ::testing::Values(
        RewriteCase{"VariableRenamed", [](VariablesDocument& d) { d.variables[0].name = "A2"; }},
        RewriteCase{"VariablesSwapped",
                    [](VariablesDocument& d) { std::swap(d.variables[0], d.variables[1]); }},
        RewriteCase{"VariableAppended",
                    [](VariablesDocument& d) {
                      d.variables.push_back(d.variables[1]);
                      d.variables.back().name = "C";
                    }},
        RewriteCase{"DataTypeKindChanged", [](VariablesDocument& d) { d.dataTypes[1].kind = 12; }},
        RewriteCase{"DataTypeMadeCustomOnly",
                    [](VariablesDocument& d) { d.dataTypes[0].customOnly = true; }},
        RewriteCase{"EnumerationAdded",
                    [](VariablesDocument& d) {
                      d.enumerations["Logging:LogFormat"] = QStringList{"Text"};
                    }}),
    [](const ::testing::TestParamInfo<RewriteCase>& info) {
      return std::string(info.param.label);
    });

TEST(VariablesSaveTest, DocumentWithoutTextIsWrittenInThePlainLayout) {
  VariablesDocument document = odd();
  document.source.clear();
  const QByteArray plain = VariablesFile::toJson(document);
  EXPECT_TRUE(plain.startsWith("{\n    \"dataTypes\": [\n        {\n")) << plain.constData();
  EXPECT_TRUE(VariablesFile::parse(plain, "plain").sameAs(document));
}

TEST(VariablesSaveTest, ChangedListOfVariablesIsWrittenInThePlainLayout) {
  VariablesDocument document = odd();
  document.variables.pop_back();
  const QByteArray saved = VariablesFile::toJson(document);
  EXPECT_TRUE(saved.startsWith("{\n    \"dataTypes\"")) << saved.constData();
  EXPECT_TRUE(VariablesFile::parse(saved, "saved").sameAs(document));
}

// Bytes that do not read back as the document meant, as a writer that
// failed or lied would make them.
struct WrongBytesCase {
  const char* label;
  std::function<QByteArray(const QByteArray& right)> spoil;
};

void PrintTo(const WrongBytesCase& wrong, std::ostream* out) { *out << wrong.label; }

class CheckBeforeCommitTest : public ::testing::TestWithParam<WrongBytesCase> {};

// The check an output that is another file gets: it holds the settings meant
// only where it reads as them, whatever its layout.
TEST_P(CheckBeforeCommitTest, TheTextMadeReadsAsMeantAndTheSpoiltOneDoesNot) {
  VariablesDocument meant = odd();
  propertiesOf(meant, 1)["N:a"] = 7.5;
  const QByteArray right = VariablesFile::toJson(meant);
  const QByteArray wrong = GetParam().spoil(right);
  ASSERT_NE(wrong, right);
  EXPECT_TRUE(VariablesFile::readsAs(right, meant));
  EXPECT_FALSE(VariablesFile::readsAs(wrong, meant));
}

// The check of a save's own text before it is written: the file's text with
// exactly the edits made, compared byte for byte rather than read again.
TEST_P(CheckBeforeCommitTest, TheTextMadeIsTheEditedTextAndTheSpoiltOneIsNot) {
  const VariablesText text(kOdd, "odd.json");
  VariableRecord changed = text.variable(1);
  changed.properties["N:a"] = 7.5;
  const VariablesText::Edits edits{{1, text.editsTo(1, changed)}};
  const QByteArray right = text.edited(edits);
  const QByteArray wrong = GetParam().spoil(right);
  ASSERT_NE(wrong, right);
  EXPECT_TRUE(text.isEdited(right, edits));
  EXPECT_FALSE(text.isEdited(wrong, edits));
  EXPECT_FALSE(text.isEdited(right, {})) << "the edits not made";
}

INSTANTIATE_TEST_SUITE_P(
    Writers, CheckBeforeCommitTest,
    ::testing::Values(WrongBytesCase{"StoppedAtAValue",
                                     [](const QByteArray& right) {
                                       return right.left(right.indexOf("\"N:b\":") + 6);
                                     }},
                      WrongBytesCase{"AnotherValue",
                                     [](const QByteArray& right) {
                                       return QByteArray(right).replace("7.5", "7.25");
                                     }},
                      WrongBytesCase{"AValueOfTheUntouchedVariable",
                                     [](const QByteArray& right) {
                                       return QByteArray(right).replace("1E2", "1E3");
                                     }},
                      WrongBytesCase{"AVariableLess",
                                     [](const QByteArray& right) {
                                       const qsizetype second =
                                           right.indexOf(",\n  {\"name\": \"B\"");
                                       return right.left(second) + "\n]}\n";
                                     }},
                      WrongBytesCase{"ADataTypeChanged",
                                     [](const QByteArray& right) {
                                       return QByteArray(right).replace("\"kind\": 11",
                                                                        "\"kind\": 12");
                                     }},
                      WrongBytesCase{"AnEnumerationAdded",
                                     [](const QByteArray& right) {
                                       return QByteArray(right).replace(
                                           "\"variables\":[",
                                           "\"enumerations\": {\"E\": [\"x\"]}, \"variables\":[");
                                     }},
                      WrongBytesCase{"Empty", [](const QByteArray&) { return QByteArray(); }}),
    [](const ::testing::TestParamInfo<WrongBytesCase>& info) {
      return std::string(info.param.label);
    });

// A byte past the end of the text made is no text of the edits either.
TEST(VariablesTextTest, TheTextMadeWithBytesAfterItIsNotTheEditedText) {
  const VariablesText text(kOdd, "odd.json");
  VariableRecord changed = text.variable(1);
  changed.properties["N:a"] = 7.5;
  const VariablesText::Edits edits{{1, text.editsTo(1, changed)}};
  const QByteArray right = text.edited(edits);
  ASSERT_TRUE(text.isEdited(right, edits));
  EXPECT_FALSE(text.isEdited(right + "\n", edits));
  EXPECT_FALSE(text.isEdited(text.bytes() + "\n", {}));
}

// Names first asked for after a save that moved every variable's text are
// still the names saved.
TEST(VariablesTextTest, NamesFirstAskedForAfterASaveAreTheNamesSaved) {
  VariablesText text(QByteArray(R"({"dataTypes": [{"name": "F", "kind": 1}], "variables": [
    {"properties": {"N:a": 1}, "name": "First", "dataType": "F"},
    {"properties": {"N:a": 2}, "name": "Second", "dataType": "F"}]})"),
                     "moved.json");
  VariablesText::Edits edits;
  for (std::size_t index = 0; index < text.count(); ++index) {
    VariableRecord grown = text.variable(index);
    grown.properties["N:a"] = 1234.5;
    edits.emplace(index, text.editsTo(index, grown));
  }
  text.takeEdited(text.edited(edits), edits);
  EXPECT_EQ(text.name(0), QStringLiteral("First"));
  EXPECT_EQ(text.name(1), QStringLiteral("Second"));
  EXPECT_EQ(text.variable(1).properties.at("N:a"), zu::preview::PropertyValue(1234.5));
}

// A name spelt with escapes is its text, as one spelt without them is.
TEST(VariablesTextTest, NameSpeltWithEscapesIsReadAsItsText) {
  const VariablesText text(QByteArray(R"({"dataTypes": [{"name": "Float64", "kind": 1}],
    "variables": [
      {"name": "Tank\u002ELevel", "dataType": "Float64", "groups": []},
      {"name": "Say \"hi\"", "dataType": "Float64", "groups": []},
      {"name": "Plain.Name", "dataType": "Float64", "groups": []}]})"),
                           "escaped.json");
  ASSERT_EQ(text.count(), 3U);
  EXPECT_EQ(text.name(0), QStringLiteral("Tank.Level"));
  EXPECT_EQ(text.name(1), QStringLiteral("Say \"hi\""));
  EXPECT_EQ(text.name(2), QStringLiteral("Plain.Name"));
}

// Saving a variable at a time: what the text keeps, and what it refuses.
TEST(VariablesTextTest, UnchangedFileIsItsOwnTextWithoutACopy) {
  const QByteArray source(kOdd);
  const VariablesText text(source, "odd.json");
  for (std::size_t index = 0; index < text.count(); ++index) {
    EXPECT_TRUE(text.editsTo(index, text.variable(index)).empty()) << index;
  }
  EXPECT_EQ(text.edited({}).constData(), source.constData());
}

// A change the text cannot take (a variable renamed, which no page does) is
// found in the variable's new text as it is made, though that text reads
// back as itself.
TEST(VariablesTextTest, ChangeItsTextDoesNotHoldDoesNotReadBack) {
  const VariablesText text(kOdd, "odd.json");
  VariableRecord renamed = text.variable(0);
  renamed.name += QStringLiteral("2");
  const zu::preview::SourceEdits edits = text.editsTo(0, renamed);
  EXPECT_FALSE(text.readsBack(0, edits, renamed));
  EXPECT_TRUE(text.readsBack(0, edits, text.variable(0, edits)));
}

// A plant's file saved a variable at a time holds no variable as a record:
// beside its text, only where each variable stands and the edits of those
// that changed, under a quarter of the text. (Read as a document, the
// same file takes more than twice its size again.)
TEST(VariablesTextTest, HoldsLittleBesideTheTextOfAPlant) {
  VariablesDocument plant;
  plant.dataTypes = {{"F", 1, false}};
  for (int index = 0; index < 20000; ++index) {
    VariableRecord variable;
    variable.name = QStringLiteral("Area%1.Unit%2.Tag").arg(index / 100).arg(index % 100);
    variable.dataType = QStringLiteral("F");
    variable.groups = QStringList{QStringLiteral("Logging")};
    variable.properties = {{"Logging:LogData", true}, {"Logging:ValueRes", 0.5}};
    plant.variables.push_back(variable);
  }
  const QByteArray json = VariablesFile::toJson(plant);
  plant.variables.clear();
  plant.variables.shrink_to_fit();

  const std::size_t before = mallinfo2().uordblks;
  VariablesText text(json, "plant.json");
  VariablesText::Edits edits;
  for (std::size_t index = 0; index < text.count(); index += 10) {
    VariableRecord now = text.variable(index);
    now.properties["Logging:ValueRes"] = 0.25;
    edits.emplace(index, text.editsTo(index, now));
  }
  const std::size_t held = mallinfo2().uordblks - before;
  EXPECT_EQ(text.count(), 20000U);
  EXPECT_EQ(edits.size(), 2000U);
  EXPECT_LT(held, static_cast<std::size_t>(json.size()) / 4)
      << held << " bytes held for a text of " << json.size();
}

}  // namespace
