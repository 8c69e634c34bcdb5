/*
 * Checks that isPageInterfaceId takes one exact 16-bit text, letter case included, and turns down
 * near misses and null. The ids are written as plain char literals and go through widen before
 * each call.
 */
#include <gtest/gtest.h>

#include <string>

#include "boundary/PageInterfaceId.h"

namespace {

using zu::tarn::WideChar;
using zu::variable::dialog::isPageInterfaceId;
using WideString = std::basic_string<WideChar>;

// The ASCII ids below, widened unit for unit.
WideString widen(const char* ascii) {
  return WideString(ascii, ascii + std::char_traits<char>::length(ascii));
}

TEST(PageInterfaceIdTest, IsTheZeroTerminatedSixteenBitPageId) {
  // 23 characters and the terminator make 24 units.
  EXPECT_EQ(sizeof(zu::variable::dialog::kPageInterfaceId), 24 * sizeof(WideChar));
  EXPECT_TRUE(isPageInterfaceId(widen("zu.variable.dialog.Page").c_str()));
}

class OtherIdTest : public ::testing::TestWithParam<const char*> {};

TEST_P(OtherIdTest, NamesNoPage) { EXPECT_FALSE(isPageInterfaceId(widen(GetParam()).c_str())); }

// The near misses differ in case, lack the last letter, have one too many, start with a space,
// stop before the last part, or are empty.
INSTANTIATE_TEST_SUITE_P(Ids, OtherIdTest,
                         ::testing::Values("zu.variable.dialog.page", "ZU.VARIABLE.DIALOG.PAGE",
                                           "zu.variable.dialog.Pag", "zu.variable.dialog.Pages",
                                           " zu.variable.dialog.Page", "zu.variable.dialog", ""));

TEST(PageInterfaceIdTest, NullNamesNoPage) { EXPECT_FALSE(isPageInterfaceId(nullptr)); }

TEST(PageInterfaceIdTest, UnitsAfterAnEmbeddedZeroAreNotRead) {
  // The string grows to 25 units, but the comparison must stop at the zero after the first 23.
  WideString id = widen("zu.variable.dialog.Page");
  id.push_back(0);
  id.push_back('x');
  EXPECT_TRUE(isPageInterfaceId(id.c_str()));
}

}  // namespace
