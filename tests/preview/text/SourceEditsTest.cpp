// Edits of a text made in one pass: in the text's order whatever the order
// they were made in, and, for a part of the text, only those within it.
#include <gtest/gtest.h>

#include <stdexcept>

#include "preview/text/SourceEdits.h"

namespace {

using zu::preview::SourceEdits;

const QByteArray kText("head|body|tail");

TEST(SourceEditsTest, EditsMadeInAnyOrderGoWhereTheyStand) {
  SourceEdits edits;
  edits.replace(10, 14, "TAIL");
  edits.replace(0, 4, "H");
  edits.insert(5, ">");
  EXPECT_EQ(edits.applyTo(kText), QByteArray("H|>body|TAIL"));
}

TEST(SourceEditsTest, InsertionsAtOnePlaceKeepTheOrderTheyWereMadeIn) {
  SourceEdits edits;
  edits.insert(4, "1");
  edits.replace(0, 4, "H");
  edits.insert(4, "2");
  edits.insert(4, "3");
  EXPECT_EQ(edits.applyTo(kText), QByteArray("H123|body|tail"));
}

// What the edits add to the length is what they make of it, so that a text
// made with them can take its room at once.
TEST(SourceEditsTest, GrowthIsWhatTheEditsAddToTheLength) {
  SourceEdits edits;
  EXPECT_EQ(edits.growth(), 0);
  edits.replace(10, 14, "TAIL!!");
  edits.replace(0, 4, "H");
  edits.insert(5, ">");
  edits.replace(6, 9, "");
  EXPECT_EQ(edits.growth(), edits.applyTo(kText).size() - kText.size());
  EXPECT_EQ(edits.growth(), -3);
}

TEST(SourceEditsTest, NoEditsGiveTheTextItselfUncopied) {
  EXPECT_EQ(SourceEdits().applyTo(kText).constData(), kText.constData());
}

TEST(SourceEditsTest, PartGetsOnlyTheEditsWithinIt) {
  SourceEdits edits;
  edits.replace(0, 4, "H");
  edits.replace(5, 6, "B");
  edits.insert(9, "!");
  edits.replace(10, 14, "T");
  EXPECT_EQ(edits.applyTo(kText, 5, 9), QByteArray("Body"));
  EXPECT_EQ(edits.applyTo(kText, 4, 10), QByteArray("|Body!|"));
  EXPECT_EQ(edits.applyTo(kText, 0, 4), QByteArray("H"));
}

TEST(SourceEditsTest, EditAcrossAnEndOfThePartIsRefused) {
  SourceEdits edits;
  edits.replace(3, 6, "x");
  EXPECT_THROW(edits.applyTo(kText, 4, 10), std::logic_error);
  EXPECT_THROW(edits.applyTo(kText, 0, 5), std::logic_error);
}

TEST(SourceEditsTest, OverlappingEditsAreRefused) {
  SourceEdits edits;
  edits.replace(2, 6, "x");
  edits.replace(4, 8, "y");
  EXPECT_THROW(edits.applyTo(kText), std::logic_error);
}

}  // namespace
