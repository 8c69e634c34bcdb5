// Property names and text values are the host's 8-bit texts, Latin-1: every
// character up to U+00FF is one, each one byte, and nothing above is.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "preview/disk/PreviewError.h"
#include "tests/preview/support/VariablesFile.h"

namespace {

using zu::preview::PreviewError;
using zu::testing::VariablesDocument;
using zu::testing::VariablesFile;

// A file of one variable whose one property is named and valued by the text.
QByteArray fileWith(const char* name, const char* value) {
  // Both texts are spliced in unescaped, so they must be UTF-8 without quotes, backslashes or
  // control characters.
  return QByteArray(R"({"dataTypes": [{"name": "String", "kind": 11}], "variables": [)") +
         R"({"name": "A", "dataType": "String", "properties": {")" + name + R"(": ")" + value +
         R"("}}]})";
}

// One row serves both tests. The two spellings are written out by hand, so the expected bytes do
// not depend on the conversion being tested.
struct TextCase {
  const char* label;
  const char* utf8;    // as the JSON file spells it
  const char* latin1;  // its bytes in the property set; null: not Latin-1
};

// GoogleTest finds this by the argument's namespace and shows the label in messages instead of the
// raw bytes.
void PrintTo(const TextCase& row, std::ostream* out) { *out << row.label; }

class EightBitTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(EightBitTextTest, ValueIsReadAsLatin1BytesAndWrittenBackAsItWas) {
  const TextCase& row = GetParam();
  const QByteArray json = fileWith("Logging:LogFormat", row.utf8);
  // A text with a character beyond U+00FF must be refused as a whole, not read with a substitute
  // in its place.
  if (row.latin1 == nullptr) {
    EXPECT_THROW(VariablesFile::parse(json, "texts.json"), PreviewError);
    return;
  }
  const VariablesDocument document = VariablesFile::parse(json, "texts.json");
  const auto& properties = document.variables.at(0).properties;
  EXPECT_EQ(std::get<std::string>(properties.at("Logging:LogFormat")), row.latin1);

  const QByteArray written = VariablesFile::toJson(document);
  EXPECT_TRUE(written.contains(QByteArray("\"") + row.utf8 + "\"")) << written.toStdString();
  EXPECT_TRUE(VariablesFile::parse(written, "again").sameAs(document));
}

TEST_P(EightBitTextTest, NameIsReadAsLatin1Bytes) {
  const TextCase& row = GetParam();
  const QByteArray name = QByteArray("Logging:") + row.utf8;
  // The value stays plain ASCII, so an error can only come from the name.
  const QByteArray json = fileWith(name.constData(), "Text");
  if (row.latin1 == nullptr) {
    EXPECT_THROW(VariablesFile::parse(json, "names.json"), PreviewError);
    return;
  }
  const VariablesDocument document = VariablesFile::parse(json, "names.json");
  const auto& properties = document.variables.at(0).properties;
  // The lookup is by exact bytes: for Umlauts, the seven UTF-8 bytes after the prefix must have
  // become five.
  EXPECT_EQ(properties.count(std::string("Logging:") + row.latin1), 1u);
}

// The rows sit on the edges of the range: U+0080 is c2 80 and becomes 80, U+00FF is c3 bf and
// becomes ff, and U+0100, c4 80, is the first refused. The literals are split before the e because
// a hex escape takes in every hex digit that follows it.
INSTANTIATE_TEST_SUITE_P(Texts, EightBitTextTest,
                         ::testing::Values(TextCase{"Ascii", "Text", "Text"},
                                           TextCase{"Umlauts",
                                                    "Gr\xc3\xbc\xc3\x9f"
                                                    "e",
                                                    "Gr\xfc\xdf"
                                                    "e"},
                                           TextCase{"FirstAboveAscii", "\xc2\x80", "\x80"},
                                           TextCase{"LastOfLatin1", "\xc3\xbf", "\xff"},
                                           TextCase{"FirstBeyondLatin1", "\xc4\x80", nullptr},
                                           TextCase{"EuroSign", "\xe2\x82\xac", nullptr}),
                         [](const ::testing::TestParamInfo<TextCase>& info) {
                           // The label becomes part of the test's name, so it must be unique and
                           // hold no spaces.
                           return std::string(info.param.label);
                         });

}  // namespace
