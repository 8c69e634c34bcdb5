// A colleague changes the file while the dialog is open on it: a save
// never writes the dialog's old copy of the file back, only the user's
// changes onto the file as it stands, and a setting both changed is named.
#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <ostream>
#include <string>

#include "preview/app/PreviewDialog.h"
#include "preview/changes/ChangesView.h"
#include "tests/preview/app/DialogFixture.h"
#include "tests/preview/support/NoRoomToWrite.h"
#include "tests/preview/support/TestSession.h"

namespace {

using zu::preview::PreviewDialog;
using zu::testing::DialogFixture;
using zu::testing::NoRoomToWrite;
using zu::testing::writeFile;

class SaveOntoTheirsTest : public DialogFixture {
 public:
  static QDoubleSpinBox* deadbandBox(PreviewDialog& dialog) {
    for (QDoubleSpinBox* box : page(dialog)->findChildren<QDoubleSpinBox*>()) {
      if (box->suffix() == QLatin1String(" %")) {
        return box;
      }
    }
    return nullptr;
  }

  // The deadband typed as a person types it, Tank.Level's page on show.
  static void typeDeadband(PreviewDialog& dialog, const QString& percent) {
    QDoubleSpinBox* deadband = deadbandBox(dialog);
    ASSERT_NE(deadband, nullptr);
    QTest::keyClick(deadband, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(deadband, percent);
    settle();
  }

  // The fixture's file as another program leaves it, one text replaced.
  QByteArray theirs(const char* was, const char* now) const {
    QByteArray bytes = file.original();
    EXPECT_NE(bytes.indexOf(was), -1) << was;
    return bytes.replace(was, now);
  }

  QJsonValue saved(const QString& variable, const QString& property) const {
    return file.variable(variable).value("properties").toObject().value(property);
  }

  bool statusSays(PreviewDialog& dialog, const QString& text) const {
    return dialog.statusText().contains(text);
  }
};

// Another program changes a variable the user never touched: the first
// Apply tells of it, the second writes the user's deadband and keeps theirs.
TEST_F(SaveOntoTheirsTest, AnotherVariableChangedMeanwhileIsKeptBySecondApply) {
  auto dialog = open();
  typeDeadband(*dialog, QStringLiteral("12.5"));
  const QByteArray changed =
      theirs(R"("Logging:LogFormat": "Binary")", R"("Logging:LogFormat": "Text")");
  ASSERT_TRUE(writeFile(file.path(), changed));

  press(*dialog, QDialogButtonBox::Apply);
  EXPECT_TRUE(statusSays(*dialog, QStringLiteral("changed since the preview read it")))
      << dialog->statusText().toStdString();
  EXPECT_EQ(file.current(), changed);

  press(*dialog, QDialogButtonBox::Apply);
  EXPECT_TRUE(statusSays(*dialog, QStringLiteral("Saved to")))
      << dialog->statusText().toStdString();
  EXPECT_DOUBLE_EQ(saved("Tank.Level", "Logging:Deadband").toDouble(), 0.125);
  EXPECT_EQ(saved("Batch.Comment", "Logging:LogFormat"), QJsonValue("Text"));
  EXPECT_EQ(file.current(), QByteArray(changed).replace(R"("Logging:Deadband": 0.05)",
                                                        R"("Logging:Deadband": 0.125)"));
}

// Their edit of the variable the user changed, and the settings after the
// second Apply: their other setting kept, or, where both changed the same
// one, the user's value written over theirs knowingly.
struct TheirEditCase {
  const char* label;
  const char* was;
  const char* now;
  double deadband;
  double valueResolution;
};

void PrintTo(const TheirEditCase& edit, std::ostream* out) { *out << edit.label; }

class SecondApplyTest : public SaveOntoTheirsTest,
                        public ::testing::WithParamInterface<TheirEditCase> {};

TEST_P(SecondApplyTest, WritesTheUsersChangeOntoTheirs) {
  auto dialog = open();
  typeDeadband(*dialog, QStringLiteral("12.5"));
  ASSERT_TRUE(writeFile(file.path(), theirs(GetParam().was, GetParam().now)));

  press(*dialog, QDialogButtonBox::Apply);
  press(*dialog, QDialogButtonBox::Apply);

  EXPECT_DOUBLE_EQ(saved("Tank.Level", "Logging:Deadband").toDouble(), GetParam().deadband);
  EXPECT_DOUBLE_EQ(saved("Tank.Level", "Logging:ValueRes").toDouble(), GetParam().valueResolution);
}

INSTANTIATE_TEST_SUITE_P(TheirEdits, SecondApplyTest,
                         ::testing::Values(TheirEditCase{"AnotherSettingOfTheSameVariableIsKept",
                                                         R"("Logging:ValueRes": 0.1)",
                                                         R"("Logging:ValueRes": 0.25)", 0.125,
                                                         0.25},
                                           TheirEditCase{"ASettingBothChangedIsWrittenAsTheUsers",
                                                         R"("Logging:Deadband": 0.05)",
                                                         R"("Logging:Deadband": 0.2)", 0.125, 0.1}),
                         [](const ::testing::TestParamInfo<TheirEditCase>& info) {
                           return std::string(info.param.label);
                         });

// Both changed the deadband: nothing is written, the status line names the
// variable and the setting, the user's change stays pending against their
// value, and a second Apply writes the user's value knowingly.
TEST_F(SaveOntoTheirsTest, ASettingBothChangedIsRefusedByName) {
  auto dialog = open();
  typeDeadband(*dialog, QStringLiteral("12.5"));
  const QByteArray changed = theirs(R"("Logging:Deadband": 0.05)", R"("Logging:Deadband": 0.2)");
  ASSERT_TRUE(writeFile(file.path(), changed));

  press(*dialog, QDialogButtonBox::Apply);
  EXPECT_TRUE(statusSays(*dialog, QStringLiteral("Tank.Level Logging:Deadband")))
      << dialog->statusText().toStdString();
  EXPECT_EQ(file.current(), changed);
  bool againstTheirs = false;
  for (const zu::preview::PropertyChange& change : dialog->pendingChanges()) {
    if (change.subject == QLatin1String("Logging:Deadband")) {
      againstTheirs =
          change.before == QStringLiteral("0.2") && change.after == QStringLiteral("0.125");
    }
  }
  EXPECT_TRUE(againstTheirs) << "the pending change is told against their value";
  EXPECT_DOUBLE_EQ(deadbandBox(*dialog)->value(), 12.5);

  press(*dialog, QDialogButtonBox::Reset);
  EXPECT_DOUBLE_EQ(deadbandBox(*dialog)->value(), 20.0) << "Reset shows their value";
}

struct RowCase {
  const char* label;
  // Their edit of the fixture's file: the text it replaces, and its own.
  const char* was;
  const char* now;
  // Whether the user's change is still pending, and listed, after the refusal.
  bool stays;
};

void PrintTo(const RowCase& row, std::ostream* out) { *out << row.label; }

class ChangesRowTest : public SaveOntoTheirsTest, public ::testing::WithParamInterface<RowCase> {};

// The user's change to a variable no longer on show, when their version
// comes in: one their version already holds is no longer pending and its row
// leaves the Changes list; one carried onto it stays listed, as it stands
// against theirs.
TEST_P(ChangesRowTest, TheRowFollowsWhatIsStillPendingAfterTheRefusal) {
  auto dialog = open();
  typeDeadband(*dialog, QStringLiteral("12.5"));
  dialog->selectVariable(1);
  settle();
  auto* changes = dialog->findChild<zu::preview::ChangesView*>();
  ASSERT_EQ(changes->userSection()->childCount(), 1);
  ASSERT_TRUE(writeFile(file.path(), theirs(GetParam().was, GetParam().now)));

  press(*dialog, QDialogButtonBox::Apply);
  EXPECT_TRUE(statusSays(*dialog, QStringLiteral("changed since the preview read it")))
      << dialog->statusText().toStdString();
  EXPECT_EQ(dialog->pendingChanges().size(), GetParam().stays ? 1U : 0U);
  EXPECT_EQ(changes->userSection()->childCount(), GetParam().stays ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    TheirEdits, ChangesRowTest,
    ::testing::Values(RowCase{"TheirVersionHoldsTheChange", R"("Logging:Deadband": 0.05)",
                              R"("Logging:Deadband": 0.125)", false},
                      RowCase{"ACarriedChange", R"("Logging:ValueRes": 0.1)",
                              R"("Logging:ValueRes": 0.25)", true}),
    [](const ::testing::TestParamInfo<RowCase>& info) { return std::string(info.param.label); });

// Their version lands just before the rename: the save is undone, and the
// next one, as the status line promises, writes the user's change onto it.
TEST_F(SaveOntoTheirsTest, RefusedJustBeforeTheRenameSecondApplyWritesOntoTheirs) {
  auto dialog = open();
  typeDeadband(*dialog, QStringLiteral("12.5"));
  const QByteArray changed =
      theirs(R"("Logging:LogFormat": "Binary")", R"("Logging:LogFormat": "Text")");
  bool once = true;
  dialog->variables().setBeforeReplace([&] {
    if (std::exchange(once, false)) {
      ASSERT_TRUE(writeFile(file.path(), changed));
    }
  });

  press(*dialog, QDialogButtonBox::Apply);
  EXPECT_EQ(file.current(), changed);
  EXPECT_TRUE(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Apply)->isEnabled());

  press(*dialog, QDialogButtonBox::Apply);
  EXPECT_DOUBLE_EQ(saved("Tank.Level", "Logging:Deadband").toDouble(), 0.125);
  EXPECT_EQ(saved("Batch.Comment", "Logging:LogFormat"), QJsonValue("Text"));
}

// Removed meanwhile: refused once, then the second Apply puts the file back
// with the user's change.
TEST_F(SaveOntoTheirsTest, AFileRemovedMeanwhileIsWrittenBySecondApply) {
  auto dialog = open();
  typeDeadband(*dialog, QStringLiteral("12.5"));
  ASSERT_TRUE(QFile::remove(file.path()));

  press(*dialog, QDialogButtonBox::Apply);
  EXPECT_TRUE(statusSays(*dialog, QStringLiteral("changed since the preview read it")))
      << dialog->statusText().toStdString();
  EXPECT_FALSE(QFile::exists(file.path()));

  press(*dialog, QDialogButtonBox::Apply);
  EXPECT_TRUE(statusSays(*dialog, QStringLiteral("Saved to")))
      << dialog->statusText().toStdString();
  EXPECT_DOUBLE_EQ(saved("Tank.Level", "Logging:Deadband").toDouble(), 0.125);
}

// Edited between the program's read and the dialog's opening: OK refuses.
TEST_F(SaveOntoTheirsTest, AFileEditedBeforeTheDialogOpensIsRefusedOnOk) {
  auto session = zu::testing::sessionOn(file.path(), zu::testing::module());
  const QByteArray changed =
      theirs(R"("Logging:LogFormat": "Binary")", R"("Logging:LogFormat": "Text")");
  ASSERT_TRUE(writeFile(file.path(), changed));
  PreviewDialog dialog(std::move(session));
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  typeDeadband(dialog, QStringLiteral("12.5"));

  press(dialog, QDialogButtonBox::Ok);

  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(file.current(), changed);
}

// Cancel's Save where the write fails: the dialog stays, with the change
// pending and the reason in the status line.
TEST_F(SaveOntoTheirsTest, CancelsSaveThatCannotWriteKeepsTheDialogAndTheChange) {
  auto dialog = open();
  typeDeadband(*dialog, QStringLiteral("12.5"));
  dialog->setDiscardQuestion([] { return QMessageBox::Save; });
  {
    const NoRoomToWrite full;
    press(*dialog, QDialogButtonBox::Cancel);
  }
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_NE(dialog->result(), QDialog::Accepted);
  EXPECT_TRUE(statusSays(*dialog, QStringLiteral("cannot write")))
      << dialog->statusText().toStdString();
  EXPECT_FALSE(dialog->pendingChanges().empty());
  EXPECT_EQ(file.current(), file.original());
}

}  // namespace
