// What the dialog takes as stored and as the page's own after Apply and after
// Reset: the new baseline, the Keep-group box, and which changes are whose.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>

#include "preview/app/PreviewDialog.h"
#include "preview/changes/ChangesView.h"
#include "tests/preview/app/DialogFixture.h"

namespace {

using zu::preview::ChangesView;
using zu::preview::PreviewDialog;
using zu::preview::PropertyChange;
using zu::testing::DialogFixture;

class AfterApplyAndResetTest : public DialogFixture {
 protected:
  static QCheckBox* keepGroup(PreviewDialog& dialog) {
    return dialog.findChild<QCheckBox*>(QStringLiteral("groupEnabled"));
  }

  // The string pane's choice of format.
  static QComboBox* formatBox(PreviewDialog& dialog) {
    const QList<QComboBox*> boxes = page(dialog)->findChildren<QComboBox*>();
    return boxes.size() == 1 ? boxes.front() : nullptr;
  }

  // A tick or press followed by what it posted, as between a person's clicks.
  static void click(QCheckBox* box) {
    ASSERT_NE(box, nullptr);
    tick(box);
    settle();
  }

  static void press(PreviewDialog& dialog, QDialogButtonBox::StandardButton which) {
    DialogFixture::press(dialog, which);
    settle();
  }

  static bool enabled(PreviewDialog& dialog, QDialogButtonBox::StandardButton which) {
    return dialog.findChild<QDialogButtonBox*>()->button(which)->isEnabled();
  }

  // Each pending change's line, with "(page)" after those the page made on its own.
  static QStringList pending(const PreviewDialog& dialog) {
    QStringList lines;
    for (const PropertyChange& change : dialog.pendingChanges()) {
      lines << change.line() + (change.byPage ? QStringLiteral(" (page)") : QString());
    }
    return lines;
  }

  static int userRows(PreviewDialog& dialog) {
    return dialog.findChild<ChangesView*>()->userSection()->childCount();
  }
};

TEST_F(AfterApplyAndResetTest, AfterApplyTheWrittenFileIsWhatIsStoredAndNothingIsPending) {
  auto dialog = open();
  click(eventsBox(*dialog));
  ASSERT_EQ(pending(*dialog), QStringList{"Tank.Level: Logging:LogEvents true -> false"});

  press(*dialog, QDialogButtonBox::Apply);
  EXPECT_EQ(file.variable("Tank.Level")["properties"].toObject()["Logging:LogEvents"], false);
  EXPECT_TRUE(pending(*dialog).isEmpty());
  EXPECT_EQ(listed(*dialog, 0), "Tank.Level");
  EXPECT_EQ(userRows(*dialog), 0);
  EXPECT_FALSE(enabled(*dialog, QDialogButtonBox::Apply));
  EXPECT_FALSE(enabled(*dialog, QDialogButtonBox::Reset));
}

// Applied from another variable's page, the change written leaves the
// Changes list too.
TEST_F(AfterApplyAndResetTest, AfterApplyNoRowStaysOfAVariableNotOnShow) {
  auto dialog = open();
  click(eventsBox(*dialog));
  dialog->selectVariable(1);
  settle();
  ASSERT_EQ(userRows(*dialog), 1);

  press(*dialog, QDialogButtonBox::Apply);
  EXPECT_EQ(file.variable("Tank.Level")["properties"].toObject()["Logging:LogEvents"], false);
  EXPECT_TRUE(pending(*dialog).isEmpty());
  EXPECT_EQ(userRows(*dialog), 0);
}

// Setting back what Apply wrote is a change of the user's, not one the page
// made at load: the load it made before Apply is no longer the baseline.
TEST_F(AfterApplyAndResetTest, AfterApplyUndoingTheAppliedEditIsTheUsersChange) {
  auto dialog = open();
  click(eventsBox(*dialog));
  press(*dialog, QDialogButtonBox::Apply);

  click(eventsBox(*dialog));
  EXPECT_EQ(pending(*dialog), QStringList{"Tank.Level: Logging:LogEvents false -> true"});
  EXPECT_EQ(userRows(*dialog), 1);
  EXPECT_TRUE(enabled(*dialog, QDialogButtonBox::Reset));

  // Reset goes back to what Apply wrote, not to what was read at first.
  press(*dialog, QDialogButtonBox::Reset);
  EXPECT_TRUE(pending(*dialog).isEmpty());
  EXPECT_FALSE(eventsBox(*dialog)->isChecked());
}

TEST_F(AfterApplyAndResetTest, ResetTicksTheKeepGroupBoxAgainAndTheGroupStays) {
  auto dialog = open();
  ASSERT_TRUE(keepGroup(*dialog)->isChecked());
  click(keepGroup(*dialog));
  ASSERT_FALSE(keepGroup(*dialog)->isChecked());
  ASSERT_FALSE(pending(*dialog).isEmpty());

  press(*dialog, QDialogButtonBox::Reset);
  EXPECT_TRUE(keepGroup(*dialog)->isChecked());
  EXPECT_TRUE(pending(*dialog).isEmpty()) << pending(*dialog).join('\n').toStdString();
  press(*dialog, QDialogButtonBox::Ok);
  EXPECT_EQ(file.current(), file.original());
}

// A variable stored without the group opens with the box clear; Reset after
// ticking it clears it again.
TEST_F(AfterApplyAndResetTest, BoxOfAVariableWithoutTheGroupStartsAndResetsClear) {
  auto dialog = open();
  dialog->selectVariable(3);
  ASSERT_EQ(dialog->variableName(3), "Station.Code");
  EXPECT_FALSE(keepGroup(*dialog)->isChecked());
  EXPECT_TRUE(pending(*dialog).isEmpty()) << pending(*dialog).join('\n').toStdString();

  click(keepGroup(*dialog));
  EXPECT_TRUE(pending(*dialog).contains(R"(Station.Code: group added "Logging")"));
  press(*dialog, QDialogButtonBox::Reset);
  EXPECT_FALSE(keepGroup(*dialog)->isChecked());
  EXPECT_TRUE(pending(*dialog).isEmpty());
}

// A stored format the list does not offer leaves the pane on the item it
// shows, so what the page writes after a load depends on the choice before
// it: after Reset, that is the page's own change at the new load.
TEST_F(AfterApplyAndResetTest, AfterResetWhatThePageWritesOnItsOwnIsThePagesChange) {
  file.replace(QByteArray(file.original())
                   .replace(R"("Logging:LogFormat": "Binary")", R"("Logging:LogFormat": "Morse")"));
  auto dialog = open();
  dialog->selectVariable(1);
  settle();
  ASSERT_EQ(pending(*dialog),
            QStringList{R"(Batch.Comment: Logging:LogFormat "Morse" -> "Text" (page))"});
  QComboBox* format = formatBox(*dialog);
  ASSERT_NE(format, nullptr);
  format->setCurrentIndex(format->findText("Hexadecimal"));
  settle();
  ASSERT_EQ(pending(*dialog),
            QStringList{R"(Batch.Comment: Logging:LogFormat "Morse" -> "Hexadecimal")"});

  press(*dialog, QDialogButtonBox::Reset);
  EXPECT_EQ(pending(*dialog),
            QStringList{R"(Batch.Comment: Logging:LogFormat "Morse" -> "Hexadecimal" (page))"});
  EXPECT_EQ(userRows(*dialog), 0);
}

}  // namespace
