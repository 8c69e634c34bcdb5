// What the dialog takes as stored and as the page's own after Apply and after
// Reset: the new baseline, the Keep-group box, and which changes are whose.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include "preview/app/PreviewDialog.h"
#include "preview/changes/ChangesView.h"
#include "preview/file/VariablesFile.h"
#include "preview/module/PageModule.h"
#include "tests/preview/support/VariablesFixture.h"

namespace {

using zu::preview::ChangesView;
using zu::preview::PageModule;
using zu::preview::PreviewDialog;
using zu::preview::PropertyChange;
using zu::preview::VariablesFile;
using zu::testing::VariablesFixture;

class AfterApplyAndResetTest : public ::testing::Test {
 protected:
  std::unique_ptr<PreviewDialog> open() {
    static const PageModule module(QStringLiteral(LOGGING_MODULE_PATH));
    auto dialog = std::make_unique<PreviewDialog>(module, VariablesFile::read(file.path()),
                                                  PreviewDialog::Settings{file.path(), false});
    dialog->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    return dialog;
  }

  // Delivers what the widgets' changes posted, as the event loop does between clicks.
  static void settle() { QCoreApplication::processEvents(); }

  static QWidget* page(PreviewDialog& dialog) {
    return dialog.findChild<QStackedWidget*>(QStringLiteral("pageStack"))->currentWidget();
  }

  static QCheckBox* keepGroup(PreviewDialog& dialog) {
    return dialog.findChild<QCheckBox*>(QStringLiteral("groupEnabled"));
  }

  static QCheckBox* eventsBox(PreviewDialog& dialog) {
    for (QCheckBox* box : page(dialog)->findChildren<QCheckBox*>()) {
      if (box->text() == QLatin1String("Log Alarms && Events")) {
        return box;
      }
    }
    return nullptr;
  }

  // The string pane's choice of format.
  static QComboBox* formatBox(PreviewDialog& dialog) {
    const QList<QComboBox*> boxes = page(dialog)->findChildren<QComboBox*>();
    return boxes.size() == 1 ? boxes.front() : nullptr;
  }

  static void click(QCheckBox* box) {
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier,
                      QPoint(box->height() / 2, box->height() / 2));
    settle();
  }

  static void press(PreviewDialog& dialog, QDialogButtonBox::StandardButton which) {
    QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(which), Qt::LeftButton);
    settle();
  }

  static bool enabled(PreviewDialog& dialog, QDialogButtonBox::StandardButton which) {
    return dialog.findChild<QDialogButtonBox*>()->button(which)->isEnabled();
  }

  static QString listed(PreviewDialog& dialog, int row) {
    const QAbstractItemModel* list =
        dialog.findChild<QListView*>(QStringLiteral("variables"))->model();
    return list->index(row, 0).data().toString();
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

  VariablesFixture file;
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
