// A file name's bytes as the preview shows and gives them back: valid UTF-8 as
// its characters, every other byte kept as itself, so the right file is named.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include "preview/disk/FileName.h"

namespace {

using zu::preview::FileName;

// The shown text is spelled out by hand through points() and kept(), so decode is held against a
// value it had no part in making.
struct NameCase {
  const char* label;
  QByteArray bytes;
  QString shown;
};

// GoogleTest finds this by the row's type and prints the label in a failure in place of the row's
// raw bytes.
void PrintTo(const NameCase& row, std::ostream* out) { *out << row.label; }

// A byte that is no part of valid UTF-8, as the name shows it.
QString kept(unsigned char byte) { return QString(QChar(static_cast<char16_t>(0xDC00 + byte))); }

// fromUcs4 turns a code past 0xFFFF into two QChars, so points({0x10000}) is the pair 0xD800
// 0xDC00.
QString points(std::initializer_list<char32_t> codes) {
  QString text;
  for (const char32_t code : codes) {
    text += QString::fromUcs4(&code, 1);
  }
  return text;
}

class FileNameShownTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(FileNameShownTest, BytesShowAsTheirCharactersOrAsKeptBytes) {
  EXPECT_EQ(FileName::decode(GetParam().bytes), GetParam().shown);
}

// encode has to undo decode for valid and invalid input alike. Both sides are compared as hex, so
// that a failure reads as bytes, such as "c0 af", and not as unprintable text.
TEST_P(FileNameShownTest, ShownNameGivesBackTheSameBytes) {
  EXPECT_EQ(FileName::encode(FileName::decode(GetParam().bytes)).toHex(' ').toStdString(),
            GetParam().bytes.toHex(' ').toStdString());
}

// Rows stand on both sides of a limit: ED 9F BF is the character 0xD7FF, while ED A0 80 would be
// the surrogate 0xD800, so its three bytes are kept one by one as 0xDCED, 0xDCA0 and 0xDC80. In
// the same way F4 8F BF BF is 0x10FFFF and F4 90 80 80 is four kept bytes.
INSTANTIATE_TEST_SUITE_P(
    Names, FileNameShownTest,
    ::testing::Values(
        NameCase{"Ascii", QByteArray("a.json"), QStringLiteral("a.json")},
        NameCase{"LeastTwoByteCharacter", QByteArray("\xC2\x80"), points({0x80})},
        NameCase{"GreatestTwoByteCharacter", QByteArray("\xDF\xBF"), points({0x7FF})},
        NameCase{"LeastThreeByteCharacter", QByteArray("\xE0\xA0\x80"), points({0x800})},
        NameCase{"LastBeforeTheSurrogates", QByteArray("\xED\x9F\xBF"), points({0xD7FF})},
        NameCase{"FirstAfterTheSurrogates", QByteArray("\xEE\x80\x80"), points({0xE000})},
        NameCase{"LeastFourByteCharacter", QByteArray("\xF0\x90\x80\x80"), points({0x10000})},
        NameCase{"GreatestCharacter", QByteArray("\xF4\x8F\xBF\xBF"), points({0x10FFFF})},
        NameCase{"CharacterEndingTheName", QByteArray("a\xC3\xA9"),
                 QStringLiteral("a") + points({0xE9})},
        NameCase{"OverlongSlash", QByteArray("\xC0\xAF"), kept(0xC0) + kept(0xAF)},
        NameCase{"OverlongThreeBytes", QByteArray("\xE0\x9F\xBF"),
                 kept(0xE0) + kept(0x9F) + kept(0xBF)},
        NameCase{"FirstSurrogate", QByteArray("\xED\xA0\x80"),
                 kept(0xED) + kept(0xA0) + kept(0x80)},
        NameCase{"LastSurrogate", QByteArray("\xED\xBF\xBF"), kept(0xED) + kept(0xBF) + kept(0xBF)},
        NameCase{"PastTheGreatestCharacter", QByteArray("\xF4\x90\x80\x80"),
                 kept(0xF4) + kept(0x90) + kept(0x80) + kept(0x80)},
        NameCase{"CutSequenceAtTheEnd", QByteArray("a\xC3"), QStringLiteral("a") + kept(0xC3)},
        NameCase{"Latin1Byte", QByteArray("caf\xE9.json"),
                 QStringLiteral("caf") + kept(0xE9) + QStringLiteral(".json")}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.label); });

}  // namespace
