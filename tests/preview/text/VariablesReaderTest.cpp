// Where the variables file's reader says the fault is: the whole message, at
// each depth of the file, and which fault it names when there are several.
#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "preview/disk/PreviewError.h"
#include "preview/text/VariablesReader.h"

namespace {

using zu::preview::JsonNode;
using zu::preview::PreviewError;
using zu::preview::PropertyValues;
using zu::preview::VariableRecord;
using zu::preview::VariablesReader;

// One malformed file and the single fault expected of it. It holds only pointers, which is enough
// because each case is built from string literals and these outlive the test run.
struct FaultCase {
  // Also becomes the suffix of the test's name, so it must be unique in the table and made of
  // letters, digits and underscores only.
  const char* label;
  // A plain C string: the text ends at its first NUL, so a case cannot hold a NUL byte.
  const char* json;
  // Without the leading "bad.json: ", which the test puts in front before comparing.
  const char* message;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of FaultCase.
// Without it a failure would print the struct's raw bytes.
void PrintTo(const FaultCase& fault, std::ostream* out) { *out << fault.label; }

class VariablesReaderFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(VariablesReaderFaultTest, NamesThePlaceInTheWholeMessage) {
  // A try block rather than EXPECT_THROW, since the text of the exception is what gets compared.
  // An exception of another type is not caught here and gtest reports it as a failure.
  try {
    // The sink ignores what it is handed, so these cases say nothing about which variables reach
    // it before the fault is reported.
    VariablesReader::read(GetParam().json, "bad.json",
                          [](std::size_t, VariableRecord&&, const JsonNode&) {});
    // Without this line a file read with no fault would pass the test, as no expectation would
    // have run.
    FAIL() << "accepted";
  } catch (const PreviewError& failure) {
    // toStdString gives UTF-8, so the euro sign in PropertyName is expected as the three bytes E2
    // 82 AC.
    EXPECT_EQ(failure.message().toStdString(), std::string("bad.json: ") + GetParam().message);
  }
}

// A macro, not a constant, so that it joins the literals beside it at compile time. It brings no
// braces or commas of its own; each case supplies them.
#define TYPES R"("dataTypes": [{"name": "F", "kind": 1}])"
// Two list elements without their brackets. Placed first in the list, the second "A" is
// variables[1], the place the NameTwice cases built on it expect.
#define TWO_AS "{\"name\": \"A\", \"dataType\": \"F\"}, {\"name\": \"A\", \"dataType\": \"F\"}"

// Offsets count bytes from 0, line breaks and indentation inside the raw strings included. In
// SyntaxErrorInTheVariableNamedTwice the second variable starts after 88 bytes and 18 spaces, at
// 106, and the stray ']' stands 30 bytes on, at 136; indenting that line anew changes the number.
// There the syntax error wins because the variable never closes, while one after a complete
// repeated variable yields to the name. A repeat is placed at its second occurrence: in
// NameTwiceAmongMany "C" repeats at 3, before "B" at 4, so 3 is named. Across two lists the index
// starts again, but names still clash.
INSTANTIATE_TEST_SUITE_P(
    Places, VariablesReaderFaultTest,
    ::testing::Values(
        FaultCase{"TopLevel", "[1]", "the top level: expected an object"},
        FaultCase{"TopLevelKey", "{" TYPES R"(, "variables": [], "e\"x": 1})",
                  "e\\\"x: expected one of: dataTypes, enumerations, variables"},
        FaultCase{"VariableName", "{" TYPES R"(, "variables": [{"name": "A", "dataType": "F"},
                  {"name": 5, "dataType": "F"}]})",
                  "variables[1].name: expected a text"},
        FaultCase{"VariableKey", "{" TYPES R"(, "variables": [{"name": "A", "dataType": "F",
                  "x\ny": 1}]})",
                  "variables[0].x\\ny: expected one of: name, dataType, groups, properties"},
        FaultCase{"Group", "{" TYPES R"(, "variables": [{"name": "A", "dataType": "F",
                  "groups": ["L", 2]}]})",
                  "variables[0].groups[1]: expected a text"},
        FaultCase{"Property", "{" TYPES R"(, "variables": [{"name": "A", "dataType": "F",
                  "properties": {"N:a": 1, "N:\"b\"": null}}]})",
                  "variables[0].properties[\"N:\\\"b\\\"\"]: expected true, false, a number, "
                  "a text or {\"double\": \"nan\"}"},
        FaultCase{"PropertyName", "{" TYPES R"(, "variables": [{"name": "A", "dataType": "F",
                  "properties": {"N:\u20ac": 1}}]})",
                  "variables[0].properties[\"N:\xE2\x82\xAC\"]: expected a property name of "
                  "Latin-1 characters only"},
        FaultCase{"PropertyTwiceAmongMany", "{" TYPES R"(, "variables": [{"name": "A",
                  "dataType": "F", "properties": {"N:00": 0, "N:01": 1, "N:02": 2, "N:03": 3,
                  "N:04": 4, "N:05": 5, "N:06": 6, "N:07": 7, "N:08": 8,
                  "N:09": 9, "N:10": 10, "N:11": 11, "N:12": 12, "N:13": 13,
                  "N:14": 14, "N:15": 15, "N:16": 16, "N:17": 17, "N:18": 18,
                  "N:19": 19, "N:07": 0, "N:03": 0}}]})",
                  "variables[0].properties: \"N:07\" appears twice"},
        FaultCase{"NonFinite", "{" TYPES R"(, "variables": [{"name": "A", "dataType": "F",
                  "properties": {"N:v": {"double": "NaN"}}}]})",
                  "variables[0].properties[\"N:v\"].double: expected \"nan\", \"inf\" or \"-inf\""},
        FaultCase{"EnumerationText", "{" TYPES R"(, "enumerations": {"x": ["a", "b", 3]},
                  "variables": []})",
                  "enumerations[\"x\"][2]: expected a text"},
        FaultCase{"DataTypeKind", R"({"dataTypes": [{"name": "F", "kind": 1},
                  {"name": "G", "kind": "1"}], "variables": []})",
                  "dataTypes[1].kind: expected a whole number from -2147483648 to 2147483647"},
        FaultCase{"DataTypeKey", R"({"dataTypes": [{"name": "F", "kind": 1, "kind": 2}],
                  "variables": []})",
                  "dataTypes[0]: \"kind\" appears twice"},
        FaultCase{"UnknownDataType", "{" TYPES R"(, "variables": [{"name": "A", "dataType": "F"},
                  {"name": "B", "dataType": "G"}, {"name": "C", "dataType": "H"}]})",
                  "variables[1].dataType: expected the name of one of the dataTypes"},
        FaultCase{"NameTwiceAmongMany", "{" TYPES R"(, "variables": [{"name": "A", "dataType": "F"},
                  {"name": "B", "dataType": "F"}, {"name": "C", "dataType": "F"},
                  {"name": "C", "dataType": "F"}, {"name": "B", "dataType": "F"}]})",
                  "variables[3].name: expected a name no other variable has"},
        // The first fault in the text is named, a name named twice among them.
        FaultCase{"NameTwiceBeforeAWrongValue",
                  "{" TYPES ", \"variables\": [" TWO_AS R"(, {"name": 5}]})",
                  "variables[1].name: expected a name no other variable has"},
        FaultCase{"NameTwiceBeforeASyntaxError", "{" TYPES ", \"variables\": [" TWO_AS ", }",
                  "variables[1].name: expected a name no other variable has"},
        FaultCase{"NameTwiceBeforeALoneSurrogate",
                  "{" TYPES ", \"variables\": [" TWO_AS R"(, {"name": "\ud800"}]})",
                  "variables[1].name: expected a name no other variable has"},
        FaultCase{"NameTwiceBeforeAnUnknownTopLevelKey",
                  "{\"x\": 1, " TYPES ", \"variables\": [" TWO_AS "]}",
                  "variables[1].name: expected a name no other variable has"},
        FaultCase{"NameTwiceOfAnUnknownDataType",
                  "{" TYPES R"(, "variables": [{"name": "A", "dataType": "G"},
                  {"name": "A", "dataType": "F"}]})",
                  "variables[1].name: expected a name no other variable has"},
        FaultCase{"NameTwiceAcrossTwoListsOfVariables",
                  "{" TYPES R"(, "variables": [{"name": "A", "dataType": "F"}],
                  "variables": [{"name": "B", "dataType": "F"}, {"name": "A", "dataType": "F"}]})",
                  "variables[1].name: expected a name no other variable has"},
        FaultCase{"WrongValueBeforeANameTwice",
                  "{" TYPES R"(, "variables": [{"name": "A", "dataType": "F"},
                  {"name": "B", "dataType": 1}, {"name": "A", "dataType": "F"}]})",
                  "variables[1].dataType: expected a text"},
        // A surrogate spelt in UTF-8, not as an escape, is no UTF-8.
        FaultCase{"SurrogateSpeltInUtf8",
                  "{" TYPES ", \"variables\": [{\"name\": \"\xED\xA0\x80\"}]}",
                  "not valid JSON at offset 66: invalid encoding in string"},
        FaultCase{"SyntaxErrorInTheVariableNamedTwice",
                  "{" TYPES R"(, "variables": [{"name": "A", "dataType": "F"},
                  {"name": "A", "dataType": "F" ]})",
                  "not valid JSON at offset 136: missing a comma or '}' after an object member"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.label); });

// Each variable as it is read alone from its own text, whatever the one
// before it held, for a sink that keeps a copy of what it is given.
TEST(VariablesReaderTest, EachVariableIsItsOwnForASinkThatCopies) {
  const QByteArray json = "{" TYPES R"(, "variables": [
    {"name": "A", "dataType": "F", "groups": ["G", "H"],
     "properties": {"N:a": 1, "N:b": "x", "N:long property name": true}},
    {"name": "B\u00e9", "dataType": "F", "properties": {"N:\u00e9": "\u00ff"}},
    {"name": "C", "dataType": "F", "groups": ["H"]},
    {"name": "Dee", "dataType": "F", "properties": {"N:a": {"double": "nan"}, "N:z": 2}}]})";
  std::vector<VariableRecord> copies;
  std::vector<QByteArray> texts;
  VariablesReader::read(
      json, "copies.json", [&](std::size_t, VariableRecord&& variable, const JsonNode& node) {
        // A named rvalue reference is an lvalue, so this copies and leaves the reader's record as
        // it was. With std::move the case of a copying sink would no longer be tested.
        copies.push_back(variable);
        // begin and end are offsets into json with end exclusive, so their difference is the
        // length of the variable's own text.
        texts.push_back(
            json.mid(static_cast<int>(node.begin), static_cast<int>(node.end - node.begin)));
      });
  // Fatal on a mismatch, because the lines below index up to copies[3].
  ASSERT_EQ(copies.size(), 4U);
  for (std::size_t index = 0; index < copies.size(); ++index) {
    // The text here is the bare object of one variable with no dataTypes around it, so "F" is read
    // without a list to look it up in.
    const VariableRecord alone = VariablesReader::readOne(texts[index], "one.json");
    // Dee holds a NaN, which == never finds equal to itself; sameAs is expected to count two of
    // them as the same.
    EXPECT_TRUE(copies[index].sameAs(alone)) << index;
    // Name and groups are compared again on their own so that a failure prints the differing
    // values.
    EXPECT_EQ(copies[index].name, alone.name) << index;
    EXPECT_EQ(copies[index].groups, alone.groups) << index;
  }
  EXPECT_EQ(copies[1].name, QStringLiteral("B\u00e9"));
  EXPECT_EQ(copies[1].properties, (PropertyValues{{"N:\xE9", std::string("\xFF")}}));
  EXPECT_EQ(copies[2].groups, QStringList{"H"});
  EXPECT_TRUE(copies[2].properties.empty());
  // Only the count is checked, as comparing the map with == would fail on the NaN.
  EXPECT_EQ(copies[3].properties.size(), 2U);
}

}  // namespace
