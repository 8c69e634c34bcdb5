// Saving the variables file into its own text: the bytes nobody changed stay
// as they stood, and a text that does not read back as meant is never
// committed.
#include <gtest/gtest.h>

#include <malloc.h>

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <ostream>

#include "preview/file/PreviewError.h"
#include "preview/file/VariablesFile.h"
#include "preview/file/VariablesRewrite.h"
#include "tests/preview/support/VariablesFixture.h"

namespace {

using zu::preview::PreviewError;
using zu::preview::PropertyValues;
using zu::preview::VariableRecord;
using zu::preview::VariablesDocument;
using zu::preview::VariablesFile;
using zu::preview::VariablesRewrite;
using zu::testing::writeFile;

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

// Parses an oddly laid out text, changes the resulting document, and compares the saved bytes with
// the same text altered in one place. A document is saved along two paths, whole through
// VariablesFile::toJson or a variable at a time through VariablesRewrite, and both are held to the
// same expected bytes. Changes that cannot be made inside the old text are expected in a plain
// layout instead. Later tests spoil the finished bytes to show that commit and readsAs refuse
// them, then cover the size limit, when a write is needed at all, and memory held. A rewrite has
// to be visited before its text is asked for.
VariablesDocument odd() { return VariablesFile::parse(kOdd, "odd.json"); }

QByteArray oddWith(const char* before, const char* after) {
  QByteArray bytes(kOdd);
  // QByteArray::replace changes each occurrence it finds, so a pattern that stands twice would
  // build a wrong expectation; the count catches that and names the pattern.
  EXPECT_EQ(bytes.count(before), 1) << before;
  return bytes.replace(before, after);
}

TEST(VariablesSaveTest, UnchangedDocumentIsWrittenAsItsOwnText) {
  // Byte for byte, so the byte order mark, the mixed line breaks and spellings such as 1E2 and -0
  // have to come through as well.
  EXPECT_EQ(VariablesFile::toJson(odd()), QByteArray(kOdd));
}

struct SaveCase {
  const char* label;
  // Edits the parsed document in place; the test then saves it and never touches the text itself.
  std::function<void(VariablesDocument&)> change;
  // Has to occur exactly once in kOdd, since oddWith checks for that. Short values are therefore
  // given with their key where the value alone might repeat.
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
  // The byte comparison proves the layout, this one the meaning: the new text must parse to the
  // settings the document holds.
  EXPECT_TRUE(VariablesFile::parse(saved, "saved").sameAs(document));
}

// The variables of the document as a file saved a variable at a time saves
// them: the document's variable of each one's name.
VariablesRewrite::Change savingAs(const VariablesDocument& document) {
  // Holds the document by reference, so the document must outlive the returned function and each
  // visit made with it.
  return [&document](const VariableRecord& was) {
    for (const VariableRecord& variable : document.variables) {
      // Matched by name and not by position, so this serves only changes that leave the names
      // alone, as the cases of SaveCase do.
      if (variable.name == was.name) {
        return variable;
      }
    }
    ADD_FAILURE() << "no variable " << was.name.toStdString();
    // ADD_FAILURE does not leave the function, so the record is handed back unchanged to let the
    // visit run on after the failure is noted.
    return was;
  };
}

// Saved a variable at a time, as a run without a window saves, the file
// gets the same bytes.
TEST_P(OddFileSaveTest, SavedAVariableAtATimeTheSameSpanDiffers) {
  VariablesDocument document = odd();
  GetParam().change(document);
  VariablesRewrite rewrite(kOdd, "odd.json");
  // Visiting is what applies the changes; text() afterwards gives the file with the new texts of
  // the changed variables put in.
  rewrite.visit(savingAs(document));
  EXPECT_EQ(rewrite.text(), oddWith(GetParam().before, GetParam().after));
  // The rewrite keeps no document to compare with, so it is asked itself whether its text reads
  // back as the settings the visit returned.
  EXPECT_TRUE(rewrite.readsAs(rewrite.text()));
}

// Gives a reference, so assignments through it change the document. The index is not checked; kOdd
// has two variables, A at 0 and B at 1.
PropertyValues& propertiesOf(VariablesDocument& document, int index) {
  return document.variables[static_cast<std::size_t>(index)].properties;
}

// The cases for removal differ in which comma goes: a first or middle member takes the comma after
// it, the last one the comma before it. An added member goes last and copies its siblings, so
// N:more gets a line and a tab of its own in A, while N:c follows on the same line in B.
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
                   // Clearing first leaves no old member to follow, yet the new one must still
                   // take the line break and tab the old ones had. The value 1.0 is saved as 1.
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
                   // The member removed is the last one and the new one goes where it stood, so
                   // the comma after N:a stays and the two edits show as a single changed span.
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
                   // A list of groups is replaced as a whole: the spaces inside the old brackets
                   // are not carried over to the new list.
                   d.variables[1].groups = QStringList{"A", "B"};
                 },
                 "[ \"Logging\" ]", "[\"A\", \"B\"]"},
        SaveCase{"DataTypeReplaced", [](VariablesDocument& d) { d.variables[1].dataType = "F"; },
                 "\"dataType\": \"S\"", "\"dataType\": \"F\""}),
    [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.label); });

// One object of properties before and after the same member is added, so that the cases differ in
// nothing but the layout the new member has to pick up.
struct LayoutCase {
  const char* label;
  const char* properties;  // of the one variable, as the file holds them
  const char* saved;       // after Logging:LogData true is added
};

void PrintTo(const LayoutCase& layout, std::ostream* out) { *out << layout.label; }

class AddedMemberLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// Wraps both the input and the expected properties in the same text, so a difference in the
// comparison can come only from the properties or from a save that disturbed what surrounds them.
QByteArray fileWith(const char* properties) {
  return QByteArray(R"({"dataTypes": [{"name": "F", "kind": 1}], "variables": [
  {"name": "A", "dataType": "F",
   "properties": )") +
         properties + "}\n]}\n";
}

TEST_P(AddedMemberLayoutTest, TakesTheLayoutOfItsSiblings) {
  VariablesDocument document = VariablesFile::parse(fileWith(GetParam().properties), "l.json");
  // A new key in each of the layouts, so this is an insertion and never the replacement of a
  // value.
  document.variables[0].properties["Logging:LogData"] = true;
  EXPECT_EQ(VariablesFile::toJson(document), fileWith(GetParam().saved));
}

// The new member follows the spacing in use: after "A:x":1,"A:y":2 it is added with no space after
// comma or colon. An object without members has no spacing to follow, so {} and { } both end as
// the same text, and the space inside the second is lost.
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
  // A:b ends its line and A:c begins the next. One comma must go with A:b and one must stay after
  // A:a, and the line break with its indent has to survive, or A:c would move up to the first
  // line.
  document.variables[0].properties.erase("A:b");
  EXPECT_EQ(VariablesFile::toJson(document),
            fileWith("{\"A:a\": true,\n      \"A:c\": 0.5, \"A:d\": 0.25}"));
}

TEST(VariablesSaveTest, PropertiesAddedToAVariableWithoutThem) {
  const char* const json = R"({"dataTypes": [{"name": "F", "kind": 1}], "variables": [
  {"name": "A",
   "dataType": "F"}]})";
  VariablesDocument document = VariablesFile::parse(json, "p.json");
  // There is no properties object to insert into, so the save has to make one, on a line of its
  // own because dataType has one. The two keys are set here in the opposite order to the expected
  // text, which has Logging:Deadband first.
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
  // Kept holds the values at risk: 0e100 is plain zero and would lose its spelling if printed from
  // a double, and 1.7976931348623157e308 is the largest finite double, where a slight misreading
  // upward gives infinity.
  const char* const json = R"({"dataTypes": [{"name": "F", "kind": 1}], "variables": [
  {"name": "Kept", "dataType": "F", "properties": {"N:a": 0e100, "N:b": 1.7976931348623157e308,
   "N:c": 0.184467440737095516159}},
  {"name": "Edited", "dataType": "F", "properties": {}}
]}
)";
  VariablesDocument document = VariablesFile::parse(json, "r.json");
  document.variables[1].properties["Logging:LogEvents"] = true;
  // Empty properties occur once in the text, in Edited, so this replacement cannot reach into
  // Kept.
  EXPECT_EQ(VariablesFile::toJson(document),
            QByteArray(json).replace(R"("properties": {}})",
                                     R"("properties": {"Logging:LogEvents": true}})"));
}

// Variables whose groups stand last or are absent, each saved with the group
// and a setting: a value replaced right where a member is added, and two
// members added at one place, in a file of more variables than a handful.
TEST(VariablesSaveTest, GroupAndSettingAddedToEachOfManyVariables) {
  // Input and expectation are built side by side from the same head, so they differ only in the
  // members that the save has to add or replace.
  QByteArray json = R"({"dataTypes": [{"name": "F", "kind": 1}], "variables": [)";
  QByteArray expected = json;
  for (int index = 0; index < 24; ++index) {
    const QByteArray head = (index == 0 ? "\n  " : ",\n  ") + QByteArray(R"({"name": "V)") +
                            QByteArray::number(index) + R"(", "dataType": "F")";
    // Odd variables have an empty groups list, to be replaced with properties added right behind
    // it; even ones have neither member, so both are inserted before the same brace. V0 and V1
    // thus start out different and must end in the same form.
    json += head + (index % 2 ? R"(, "groups": []})" : "}");
    expected += head + R"(, "groups": ["Logging"], "properties": {"Logging:LogData": true}})";
  }
  json += "\n]}\n";
  expected += "\n]}\n";
  VariablesDocument document = VariablesFile::parse(json, "many.json");
  for (auto& variable : document.variables) {
    variable.groups = QStringList{"Logging"};
    // Set after the groups but independent of them: the two edits to a variable touch or share a
    // position in the text, and must come out as groups first, properties second, with neither
    // lost.
    variable.properties["Logging:LogData"] = true;
  }
  EXPECT_EQ(VariablesFile::toJson(document), expected);
}

// Changes a save cannot make as edits of values: the document is written anew
// and reads back as it is.
struct RewriteCase {
  const char* label;
  // Each change touches something other than a variable's data type, groups or properties: a name,
  // the order or number of variables, the data types, the enumerations.
  std::function<void(VariablesDocument&)> change;
};

void PrintTo(const RewriteCase& rewrite, std::ostream* out) { *out << rewrite.label; }

class ChangeBeyondTheValuesTest : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(ChangeBeyondTheValuesTest, WrittenInThePlainLayoutAndReadsBackAsTheDocument) {
  VariablesDocument document = odd();
  GetParam().change(document);
  const QByteArray saved = VariablesFile::toJson(document);
  // kOdd begins with a byte order mark and has its first key on the line of the brace, so this
  // beginning cannot come from an edit of the old text.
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
                      // Renamed so that the copy is a third variable and not a second B.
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
  // The source is the text that edits are made in. Without it there is nothing to keep, even
  // though no setting of the document was changed.
  document.source.clear();
  const QByteArray plain = VariablesFile::toJson(document);
  EXPECT_TRUE(plain.startsWith("{\n    \"dataTypes\": [\n        {\n")) << plain.constData();
  // The parsed document carries its own text while this one has none, so sameAs must go by the
  // settings and not by the source.
  EXPECT_TRUE(VariablesFile::parse(plain, "plain").sameAs(document));
}

TEST(VariablesSaveTest, ChangedListOfVariablesIsWrittenInThePlainLayout) {
  VariablesDocument document = odd();
  // Takes B away. The variables left are unchanged, yet a shorter list is not an edit of values,
  // so the old layout is given up.
  document.variables.pop_back();
  const QByteArray saved = VariablesFile::toJson(document);
  EXPECT_TRUE(saved.startsWith("{\n    \"dataTypes\"")) << saved.constData();
  EXPECT_TRUE(VariablesFile::parse(saved, "saved").sameAs(document));
}

// Bytes that do not read back as the document meant, as a writer that
// failed or lied would make them.
struct WrongBytesCase {
  const char* label;
  // Receives the correct bytes and returns the spoilt ones. The patterns it looks for rely on kOdd
  // with N:a of the second variable set to 7.5.
  std::function<QByteArray(const QByteArray& right)> spoil;
};

void PrintTo(const WrongBytesCase& wrong, std::ostream* out) { *out << wrong.label; }

class CheckBeforeCommitTest : public ::testing::TestWithParam<WrongBytesCase> {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without its
    // folder and file.
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(writeFile(path(), kOdd));
  }
  QString path() const { return folder.filePath("v.json"); }
  // Gives no bytes when the file cannot be opened, which a comparison with kOdd or an edit of it
  // reports as a difference.
  QByteArray onDisk() const {
    QFile file(path());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // Removed with its contents when the fixture is destroyed, and made anew for each test, so no
  // case sees another's file.
  QTemporaryDir folder;
};

TEST_P(CheckBeforeCommitTest, RefusedWithExitOneAndTheFileUntouched) {
  VariablesDocument meant = odd();
  // The value 7.5 is also what the AnotherValue case searches for; another number here would leave
  // that case nothing to spoil.
  propertiesOf(meant, 1)["N:a"] = 7.5;
  const QByteArray right = VariablesFile::toJson(meant);
  const QByteArray wrong = GetParam().spoil(right);
  // A pattern that is not found makes replace return the right bytes, and the case would then ask
  // commit to refuse a correct text. Stopping here shows that the case is at fault.
  ASSERT_NE(wrong, right);
  try {
    // Takes the bytes and the document they are meant to hold separately, which is what lets a
    // test pass a pair that does not match.
    VariablesFile::commit(path(), wrong, meant);
    FAIL() << "committed";
  } catch (const PreviewError& failure) {
    EXPECT_EQ(failure.exitStatus(), PreviewError::kFileStatus);
    EXPECT_EQ(failure.message(), path() +
                                     ": cannot write: the text made does not read back as "
                                     "the settings to save; nothing written");
  }
  // The refusal must come before the file is touched: a check made after writing would throw the
  // same error but leave other bytes here.
  EXPECT_EQ(onDisk(), QByteArray(kOdd));
}

INSTANTIATE_TEST_SUITE_P(
    Writers, CheckBeforeCommitTest,
    ::testing::Values(WrongBytesCase{"StoppedAtAValue",
                                     [](const QByteArray& right) {
                                       // The searched key with its quotes and colon is 6
                                       // characters long, so the text ends just after the colon,
                                       // before any value, and is not complete JSON.
                                       return right.left(right.indexOf("\"N:b\":") + 6);
                                     }},
                      WrongBytesCase{"AnotherValue",
                                     [](const QByteArray& right) {
                                       // Still well formed and of the right type, so only a
                                       // comparison of values can find it.
                                       return QByteArray(right).replace("7.5", "7.25");
                                     }},
                      WrongBytesCase{"AValueOfTheUntouchedVariable",
                                     [](const QByteArray& right) {
                                       // N:hundred belongs to A, while the save changed B. It goes
                                       // from 100 to 1000, which a check limited to the edited
                                       // variable would miss.
                                       return QByteArray(right).replace("1E2", "1E3");
                                     }},
                      WrongBytesCase{"AVariableLess",
                                     [](const QByteArray& right) {
                                       // Cuts where the second variable starts, at the comma
                                       // before it, and closes the list again. The result is valid
                                       // JSON with A alone, so that parsing succeeds and only the
                                       // missing variable gives it away.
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
                                       // Adds a member the document does not have, so the check
                                       // must also notice what is there in excess, not only what
                                       // is missing or altered.
                                       return QByteArray(right).replace(
                                           "\"variables\":[",
                                           "\"enumerations\": {\"E\": [\"x\"]}, \"variables\":[");
                                     }},
                      WrongBytesCase{"Empty", [](const QByteArray&) { return QByteArray(); }}),
    [](const ::testing::TestParamInfo<WrongBytesCase>& info) {
      return std::string(info.param.label);
    });

// Runs the same spoilt bytes against readsAs, where there is no document to compare with. The
// right text is tested as well, since a check that refused everything would pass on the wrong ones
// alone.
TEST_P(CheckBeforeCommitTest, RefusedForAFileSavedAVariableAtATime) {
  VariablesDocument meant = odd();
  propertiesOf(meant, 1)["N:a"] = 7.5;
  VariablesRewrite rewrite(kOdd, "odd.json");
  rewrite.visit(savingAs(meant));
  const QByteArray right = rewrite.text();
  const QByteArray wrong = GetParam().spoil(right);
  ASSERT_NE(wrong, right);
  EXPECT_TRUE(rewrite.readsAs(right));
  EXPECT_FALSE(rewrite.readsAs(wrong));
}

// The counterpart to the refusals: the same document with unspoilt bytes goes through, and the
// disk then differs from kOdd in the one number.
TEST_F(CheckBeforeCommitTest, BytesThatReadBackAsMeantAreCommitted) {
  VariablesDocument meant = odd();
  propertiesOf(meant, 1)["N:a"] = 7.5;
  VariablesFile::commit(path(), VariablesFile::toJson(meant), meant);
  EXPECT_EQ(onDisk(), oddWith("0e100", "7.5"));
}

// A save that makes the file grow past the limit a read takes would leave a
// file the preview cannot read again. At the real limit: a file of a
// gibibyte, and several of memory, so CTest runs these apart (LARGE in
// CMakeLists.txt); FileAccessTest holds the same edge at a small limit.
struct GrowthCase {
  const char* label;
  // Zero puts the saved text exactly at the limit, which must still be written; one puts it a byte
  // over.
  qint64 pastTheLimit;  // bytes the saved text would hold beyond the limit
};

void PrintTo(const GrowthCase& growth, std::ostream* out) { *out << growth.label; }

class GrowthTest : public ::testing::TestWithParam<GrowthCase> {
 protected:
  QTemporaryDir folder;
};

TEST_P(GrowthTest, TextThePreviewCouldNotReadBackIsNeverWritten) {
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath("v.json");
  const QByteArray grown = oddWith("-0", "123.25");
  // sizeof counts the terminating null, hence the minus one. Replacing -0, two characters, by
  // 123.25, six, makes the text 4 bytes longer.
  const qint64 growth = grown.size() - qint64(sizeof kOdd - 1);
  // Pads with spaces after the closing brace, which JSON allows. The file comes to the limit less
  // 4 bytes plus pastTheLimit, so it is 4 or 3 bytes short of the limit and can be read, and the
  // save brings it to the limit or one byte past it. The count fits an int, the limit being 1024
  // MiB.
  const QByteArray padded =
      QByteArray(kOdd) + QByteArray(int(VariablesFile::kSizeLimit - qint64(sizeof kOdd - 1) -
                                        growth + GetParam().pastTheLimit),
                                    ' ');
  ASSERT_TRUE(writeFile(path, padded));
  VariablesDocument document = VariablesFile::read(path);
  propertiesOf(document, 0)["N:zero"] = 123.25;
  // Stays empty when the write does not throw, so the checks below can tell the two outcomes apart
  // outside the try block.
  QString refusal;
  try {
    VariablesFile::write(document, path);
  } catch (const PreviewError& failure) {
    refusal = failure.message();
  }
  if (GetParam().pastTheLimit > 0) {
    EXPECT_EQ(refusal.toStdString(),
              (path + QStringLiteral(": cannot write: the text made, of %1 bytes, is larger than "
                                     "the limit of 1024 MiB that a read takes; nothing written")
                          .arg(VariablesFile::kSizeLimit + GetParam().pastTheLimit))
                  .toStdString());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both operands on failure, each
    // about a gibibyte long.
    EXPECT_TRUE(file.readAll() == padded) << "the file changed";
  } else {
    EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
    // A text of exactly the limit has to be readable again, or the limits for writing and reading
    // would disagree by a byte.
    EXPECT_TRUE(VariablesFile::read(path).sameAs(document));
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, GrowthTest,
                         ::testing::Values(GrowthCase{"ToTheLimit", 0},
                                           GrowthCase{"OneBytePastTheLimit", 1}),
                         [](const ::testing::TestParamInfo<GrowthCase>& info) {
                           return std::string(info.param.label);
                         });

// Saving a variable at a time: what it keeps, and what it refuses.
class VariablesRewriteTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(folder.isValid()); }
  QString path() const { return folder.filePath("v.json"); }
  // An ASSERT here leaves only this helper: the test that called it runs on, though it is marked
  // as failed.
  void put(const QByteArray& bytes) const { ASSERT_TRUE(writeFile(path(), bytes)); }

  QTemporaryDir folder;
};

TEST_F(VariablesRewriteTest, UnchangedFileIsItsOwnTextWithoutACopy) {
  // Named so that its buffer can be compared later; passing kOdd directly would make a temporary
  // array with an address the test does not know.
  const QByteArray source(kOdd);
  VariablesRewrite rewrite(source, "odd.json");
  rewrite.visit([](const VariableRecord& was) { return was; });
  // Compares two pointers, not the characters: they are equal only if the rewrite gives back the
  // caller's shared buffer.
  EXPECT_EQ(rewrite.text().constData(), source.constData());
}

TEST_F(VariablesRewriteTest, VisitAgainStartsFromTheFileAsItWasRead) {
  VariablesDocument meant = odd();
  propertiesOf(meant, 1)["N:a"] = 7.5;
  VariablesRewrite rewrite(kOdd, "odd.json");
  rewrite.visit(savingAs(meant));
  // Makes sure that the first visit changed something, without which the second would have nothing
  // to undo.
  ASSERT_NE(rewrite.text(), QByteArray(kOdd));
  // Returns each record as it is given. Were the second visit handed the results of the first, N:a
  // would stay 7.5 and the text would not match kOdd.
  rewrite.visit([](const VariableRecord& was) { return was; });
  EXPECT_EQ(rewrite.text(), QByteArray(kOdd));
  EXPECT_TRUE(rewrite.readsAs(QByteArray(kOdd)));
}

// A change the text cannot take (a variable renamed, which no page does) is
// found in the variable's new text as it is made, and that text is never
// committed, though it reads back as itself.
TEST_F(VariablesRewriteTest, ChangeItsTextDoesNotHoldIsNeverCommitted) {
  put(kOdd);
  VariablesRewrite rewrite(kOdd, "odd.json");
  rewrite.visit([](const VariableRecord& was) {
    // The record arrives as const, so the change is made on a copy and returned.
    VariableRecord now = was;
    now.name += QStringLiteral("2");
    return now;
  });
  // The text may parse without trouble; what fails is that it does not hold the record the visit
  // returned, whose name now ends in 2.
  EXPECT_FALSE(rewrite.readsAs(rewrite.text()));
  try {
    // Checks the text before giving it out, so a caller gets an exception and never bytes that it
    // could go on to write.
    VariablesFile::textToWrite(rewrite, path());
    FAIL() << "a text to write";
  } catch (const PreviewError& failure) {
    EXPECT_EQ(failure.message(), path() +
                                     ": cannot write: the text made does not read back as "
                                     "the settings to save; nothing written");
  }
}

// What the file to write holds, and whether a save writes it.
struct HeldCase {
  const char* label;
  // Makes the bytes that the target file holds when the save is decided, from the document meant
  // or the text made; a case ignores what it does not need.
  std::function<QByteArray(const VariablesDocument& meant, const QByteArray& made)> file;
  bool written;
};

void PrintTo(const HeldCase& held, std::ostream* out) { *out << held.label; }

// Takes the folder and helpers from the fixture and GetParam from WithParamInterface, since
// TestWithParam would bring in a second Test base.
class HeldSettingsTest : public VariablesRewriteTest,
                         public ::testing::WithParamInterface<HeldCase> {};

TEST_P(HeldSettingsTest, WrittenUnlessTheFileHoldsTheSettingsAlready) {
  VariablesDocument meant = odd();
  propertiesOf(meant, 1)["N:a"] = 7.5;
  VariablesRewrite rewrite(kOdd, "odd.json");
  rewrite.visit(savingAs(meant));
  // Placed after the visit because one case needs the finished text. The rewrite works from the
  // bytes it was given, so this changes what it is compared with and not what it makes.
  put(GetParam().file(meant, rewrite.text()));
  const std::optional<QByteArray> text = VariablesFile::textToWrite(rewrite, path());
  // No text means that the file already holds the settings. This is the same empty optional that
  // OutputFile takes as nothing to write.
  EXPECT_EQ(text.has_value(), GetParam().written);
  if (text) {
    EXPECT_EQ(*text, rewrite.text());
  }
}

// Takes its argument by value, so the caller's document keeps its source and can still be saved
// into its own text.
VariablesDocument withoutSource(VariablesDocument document) {
  document.source.clear();
  return document;
}

INSTANTIATE_TEST_SUITE_P(
    Files, HeldSettingsTest,
    ::testing::Values(
        HeldCase{"TheTextMade",
                 [](const VariablesDocument&, const QByteArray& made) { return made; }, false},
        HeldCase{"TheSettingsInAnotherLayout",
                 [](const VariablesDocument& meant, const QByteArray&) {
                   // The same settings as the text made but in other bytes: the decision has to
                   // rest on the settings, or the file would be rewritten for its layout alone.
                   return VariablesFile::toJson(withoutSource(meant));
                 },
                 false},
        HeldCase{"TheFileAsItWasRead",
                 [](const VariablesDocument&, const QByteArray&) { return QByteArray(kOdd); },
                 true},
        HeldCase{"OtherSettingsInAnotherLayout",
                 [](const VariablesDocument&, const QByteArray&) {
                   // Holds the old settings, with N:a still 0, in the plain layout. Beside the
                   // case above it shows that another layout neither causes a write nor prevents
                   // one.
                   return VariablesFile::toJson(withoutSource(odd()));
                 },
                 true}),
    [](const ::testing::TestParamInfo<HeldCase>& info) { return std::string(info.param.label); });

// A plant's file saved a variable at a time holds no variable as a record
// between visits: beside its text, only where each variable stands and the
// new texts of those that changed. (Read as a document, the same file takes
// more than twice its size again.)
TEST_F(VariablesRewriteTest, HoldsLittleBesideTheTextOfAPlant) {
  VariablesDocument plant;
  plant.dataTypes = {{"F", 1, false}};
  for (int index = 0; index < 20000; ++index) {
    VariableRecord variable;
    // Numbers the variables by hundreds: index 12345 becomes Area123.Unit45.Tag, so the 20000
    // names are distinct.
    variable.name = QStringLiteral("Area%1.Unit%2.Tag").arg(index / 100).arg(index % 100);
    variable.dataType = QStringLiteral("F");
    variable.groups = QStringList{QStringLiteral("Logging")};
    variable.properties = {{"Logging:LogData", true}, {"Logging:ValueRes", 0.5}};
    plant.variables.push_back(variable);
  }
  const QByteArray text = VariablesFile::toJson(plant);
  plant.variables.clear();
  // clear() destroys the records but keeps the vector's capacity; this asks for that memory to be
  // released too, before the first reading is taken.
  plant.variables.shrink_to_fit();

  // Read after the text was made and before the rewrite exists, so the difference leaves out the
  // text itself and counts what the rewrite adds.
  const std::size_t before = mallinfo2().uordblks;
  VariablesRewrite rewrite(text, "plant.json");
  std::size_t visited = 0;
  rewrite.visit([&visited](const VariableRecord& was) {
    VariableRecord now = was;
    // Changes the variables 0, 10, 20 and so on, 2000 of the 20000, so that the new texts held for
    // changed variables are part of what is measured.
    if (visited++ % 10 == 0) {
      now.properties["Logging:ValueRes"] = 0.25;
    }
    return now;
  });
  // Has to be read while the rewrite is still alive. The subtraction is unsigned: if less were in
  // use than before, it would wrap to a huge number and fail the bound.
  const std::size_t held = mallinfo2().uordblks - before;
  // Shows that the visit reached the whole plant once; a visit that stopped early would hold
  // little and pass the memory bound for the wrong reason.
  EXPECT_EQ(visited, 20000U);
  EXPECT_LT(held, static_cast<std::size_t>(text.size()) / 4)
      << held << " bytes held for a text of " << text.size();
}

}  // namespace
