// The status line at a given width: a message in as many lines as it needs,
// at most two, between words or, for a path, anywhere; what does not fit is
// cut with an ellipsis and the whole message is the tooltip.
#include <gtest/gtest.h>

#include <QFontMetrics>

#include "preview/app/StatusLine.h"

namespace {

using zu::preview::StatusLine;

constexpr int kWidth = 300;

QString longPath() {
  QString path;
  while (path.size() < 200) {
    path += QStringLiteral("/Archiv-der-Protokollierung");
  }
  return path + QStringLiteral("/v.json");
}

class StatusLineTest : public ::testing::Test {
 public:
  StatusLineTest() { line.resize(kWidth, line.sizeHint().height()); }

  void expectEachLineFits() const {
    for (const QString& shown : line.shownLines()) {
      EXPECT_LE(line.fontMetrics().horizontalAdvance(shown.trimmed()), kWidth)
          << shown.toStdString();
    }
  }

  StatusLine line;
};

TEST_F(StatusLineTest, AShortMessageTakesOneLineAndNoTooltip) {
  line.setText(QStringLiteral("Saved to v.json"));
  EXPECT_EQ(line.shownLines(), QStringList{QStringLiteral("Saved to v.json")});
  EXPECT_TRUE(line.toolTip().isEmpty());
}

TEST_F(StatusLineTest, APathWrapsAnywhereAndTheRestIsCut) {
  const QString message = longPath() + QStringLiteral(": cannot write: No such file or directory");
  line.setText(message);
  const QStringList shown = line.shownLines();
  ASSERT_EQ(shown.size(), StatusLine::kLines);
  EXPECT_TRUE(message.startsWith(shown.first()));
  EXPECT_GT(shown.first().size(), 10);
  EXPECT_TRUE(shown.last().endsWith(QChar(0x2026))) << shown.last().toStdString();
  expectEachLineFits();
  EXPECT_EQ(line.toolTip(), message);
  EXPECT_EQ(line.text(), message);
}

// Two lines are always there, shown or not: a message never changes the
// height the dialog gives the line, nor a width it asks for.
TEST_F(StatusLineTest, ItsSizeIsTheSameWhateverItSays) {
  const QSize empty = line.sizeHint();
  line.setText(longPath());
  EXPECT_EQ(line.sizeHint(), empty);
  EXPECT_EQ(line.minimumSizeHint(), empty);
  EXPECT_EQ(empty.height(), line.fontMetrics().lineSpacing() * StatusLine::kLines);
}

TEST_F(StatusLineTest, AMessageThatFitsInTwoLinesIsWholeAndHasNoTooltip) {
  const QString message = QStringLiteral("v.json: another preview is saving it; nothing written");
  line.resize(line.fontMetrics().horizontalAdvance(message) * 2 / 3, line.height());
  line.setText(message);
  ASSERT_EQ(line.shownLines().size(), 2);
  EXPECT_EQ(line.shownLines().join(QString()), message);
  EXPECT_TRUE(line.toolTip().isEmpty());
}

}  // namespace
