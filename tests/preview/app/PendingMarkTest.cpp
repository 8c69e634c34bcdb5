// The list's mark of a variable with changes pending, as it is drawn: bold,
// and a dot in the text's colour; an unmarked variable plain, with an icon of
// the same size that shows nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include "preview/app/PendingMark.h"

namespace {

using zu::preview::PendingMark;

struct MarkCase {
  const char* name;
  bool pending;
};

void PrintTo(const MarkCase& row, std::ostream* out) { *out << row.name; }

class PendingMarkTest : public ::testing::TestWithParam<MarkCase> {};

TEST_P(PendingMarkTest, BoldOnlyWhenPending) {
  EXPECT_EQ(PendingMark::font(QApplication::font(), GetParam().pending).bold(), GetParam().pending);
}

TEST_P(PendingMarkTest, DotInTheTextsColourOnlyWhenPending) {
  QPalette palette;
  palette.setColor(QPalette::Text, QColor(200, 0, 0));
  const QImage image = PendingMark::icon(palette, GetParam().pending).pixmap(16, 16).toImage();
  ASSERT_EQ(image.size(), QSize(16, 16));
  const QColor middle = image.pixelColor(8, 8);
  EXPECT_EQ(middle.alpha() == 255 && middle.red() == 200, GetParam().pending);
  EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
}

INSTANTIATE_TEST_SUITE_P(Marks, PendingMarkTest,
                         ::testing::Values(MarkCase{"Pending", true}, MarkCase{"Unchanged", false}),
                         [](const ::testing::TestParamInfo<MarkCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
