// The dialog's Changes view and its buttons: what OK would write, on show
// before it is pressed, and what Reset, Restore Defaults and Cancel do with it.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <limits>
#include <ostream>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "preview/app/PreviewDialog.h"
#include "preview/changes/ChangeTracker.h"
#include "preview/changes/ChangesView.h"
#include "preview/changes/EditorMarks.h"
#include "preview/module/PageModule.h"
#include "preview/module/PageSlot.h"
#include "preview/services/PreviewContainer.h"
#include "tests/preview/app/DialogFixture.h"
#include "tests/preview/app/PreviewDialogTest.h"
#include "tests/preview/support/HeldLock.h"
#include "tests/preview/support/NoRoomToWrite.h"
#include "tests/preview/support/TestSession.h"
#include "tests/preview/support/VariablesFile.h"
#include "tests/preview/support/VariablesFixture.h"
#include "tests/support/TaskAllocatorProbe.h"

namespace {

using zu::preview::ChangesView;
using zu::preview::PageModule;
using zu::preview::PreviewDialog;
using zu::preview::PropertyChange;
using zu::testing::DialogFixture;
using zu::testing::HeldLock;
using zu::testing::module;
using zu::testing::NoRoomToWrite;
using zu::testing::spinBoxModule;
using zu::testing::TaskAllocatorProbe;
using zu::testing::VariablesFile;
using zu::testing::VariablesFixture;

using zu::testing::ChangesTest;
using zu::testing::kAnalog;
using zu::testing::PreviewDialogTest;

// Edits a variable through the page's widgets and checks the outcome in pendingChanges(), in the
// two sections of the Changes view and, after OK or Cancel, in the file. A change is a difference
// between what is stored and what the page now holds, so a box clicked twice leaves none. The
// byPage flag parts what the page altered on loading from what the user did. Stored values a test
// depends on are put in the file before open(), and after an edit settle() comes before the Apply
// button or the list is read.
TEST_F(ChangesTest, ApplyOnlyWhileAClickedBoxWouldChangeSomething) {
  auto dialog = open();
  settle();
  EXPECT_FALSE(applyEnabled(*dialog));
  EXPECT_TRUE(dialog->pendingChanges().empty());
  EXPECT_EQ(listed(*dialog, 0), "Tank.Level");

  tick(eventsBox(*dialog));
  settle();
  EXPECT_TRUE(applyEnabled(*dialog));
  const std::vector<PropertyChange> changes = dialog->pendingChanges();
  EXPECT_EQ(lines(changes), QStringList{"Tank.Level: Logging:LogEvents true -> false"});
  // Stops here on a wrong count, since indexing an empty vector below would be undefined; the same
  // holds for child(0) of an empty section.
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_FALSE(changes[0].byPage);
  ASSERT_EQ(view(*dialog).userSection()->childCount(), 1);
  const QTreeWidgetItem* row = view(*dialog).userSection()->child(0);
  // In the page's terms, with the property and its values as written in the tooltip.
  EXPECT_EQ(QStringList({row->text(0), row->text(1), row->text(2), row->text(3)}),
            QStringList({"Tank.Level", "Log Alarms & Events", "on", "off"}));
  EXPECT_EQ(row->toolTip(1), "Logging:LogEvents: true → false");
  EXPECT_EQ(view(*dialog).pageSection()->childCount(), 0);
  // The " *" after the name marks a variable with something pending, and goes again once the box
  // is back at its stored value.
  EXPECT_EQ(listed(*dialog, 0), "Tank.Level *");

  tick(eventsBox(*dialog));
  settle();
  EXPECT_FALSE(applyEnabled(*dialog));
  EXPECT_TRUE(dialog->pendingChanges().empty());
  EXPECT_EQ(view(*dialog).userSection()->childCount(), 0);
  EXPECT_EQ(listed(*dialog, 0), "Tank.Level");
}

// One click gives five changes: the group itself, then the four values stored in it. The
// comparison depends on order, so the group has to come first, and the view's first row is then
// the group's, with "(removed)" in the column for the new value.
TEST_F(ChangesTest, ClearingKeepTheGroupListsTheGroupAndItsValuesRemoved) {
  auto dialog = open();
  tick(dialog->findChild<QCheckBox*>(QStringLiteral("groupEnabled")));
  EXPECT_EQ(
      lines(dialog->pendingChanges()),
      (QStringList{
          R"(Tank.Level: group removed "Logging")", "Tank.Level: Logging:Deadband removed 0.05",
          "Tank.Level: Logging:LogData removed true", "Tank.Level: Logging:LogEvents removed true",
          "Tank.Level: Logging:ValueRes removed 0.1"}));
  EXPECT_EQ(view(*dialog).userSection()->child(0)->text(3), "(removed)");
}

TEST_F(ChangesTest, OkWithNothingPendingWritesNothing) {
  auto dialog = open();
  press(*dialog, QDialogButtonBox::Ok);
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  // Compares the whole content, so even a rewrite with equal values but another layout would fail.
  EXPECT_EQ(file.current(), file.original());
}

// The two numbers are neighbouring doubles, so the comparison with the stored value is exact and
// allows no tolerance. The difference is there as soon as the page has loaded the value, which is
// why it must be stored before the dialog opens.
TEST_F(ChangesTest, PagesOwnChangeAtLoadIsShownBeforeAnyClick) {
  storeDeadband("0.7");
  auto dialog = open();
  const std::vector<PropertyChange> changes = dialog->pendingChanges();
  EXPECT_EQ(lines(changes), QStringList{"Tank.Level: Logging:Deadband 0.7 -> 0.7000000000000001"});
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_TRUE(changes[0].byPage);
  EXPECT_EQ(view(*dialog).pageSection()->childCount(), 1);
  EXPECT_EQ(view(*dialog).userSection()->childCount(), 0);
  // A change made by the page alone is enough to enable Apply: there is something to write, though
  // the user touched nothing.
  EXPECT_TRUE(applyEnabled(*dialog));

  // The user's click is listed apart from it.
  tick(eventsBox(*dialog));
  settle();
  EXPECT_EQ(view(*dialog).pageSection()->childCount(), 1);
  EXPECT_EQ(view(*dialog).userSection()->childCount(), 1);
}

// An edit outlives the switch to another variable, although its page is no longer the one on show.
TEST_F(ChangesTest, ChangesOfOtherVariablesStayListedAndMarked) {
  auto dialog = open();
  tick(eventsBox(*dialog));
  settle();
  selectVariable(*dialog, "Batch.Comment");
  EXPECT_EQ(lines(dialog->pendingChanges()),
            QStringList{"Tank.Level: Logging:LogEvents true -> false"});
  EXPECT_EQ(listed(*dialog, 0), "Tank.Level *");
  EXPECT_EQ(listed(*dialog, 1), "Batch.Comment");
  // Reset goes by the variable selected: Batch.Comment has no change, so the button is off while
  // Tank.Level still has one pending.
  EXPECT_FALSE(
      dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Reset)->isEnabled());
}

TEST_F(ChangesTest, ResetDropsAnEditAndAChosenDataType) {
  auto dialog = open();
  chooseType(*dialog, "Structure");
  tick(eventsBox(*dialog));
  settle();
  // Two changes, the data type and the box, so that Reset is shown to drop both kinds at once.
  EXPECT_EQ(dialog->pendingChanges().size(), 2u)
      << lines(dialog->pendingChanges()).join('\n').toStdString();

  press(*dialog, QDialogButtonBox::Reset);
  settle();
  EXPECT_TRUE(dialog->pendingChanges().empty())
      << lines(dialog->pendingChanges()).join('\n').toStdString();
  EXPECT_FALSE(applyEnabled(*dialog));
  EXPECT_EQ(paneOnShow(*dialog), kAnalog);
  EXPECT_TRUE(eventsBox(*dialog)->isChecked());
  EXPECT_EQ(dialog->findChild<QComboBox*>(QStringLiteral("dataType"))->currentText(), "Float64");
  // The empty list tells what the dialog reports; pressing OK shows that nothing of the dropped
  // edits reaches the file either.
  press(*dialog, QDialogButtonBox::Ok);
  EXPECT_EQ(file.current(), file.original());
}

// A variable and the change lines expected for it, in the order they are listed.
struct DefaultsCase {
  const char* variable;
  std::vector<const char*> changes;
};

// GoogleTest finds this by the argument's namespace, so it has to stand beside DefaultsCase;
// without it a failure would print the struct's raw bytes.
void PrintTo(const DefaultsCase& row, std::ostream* out) { *out << row.variable; }

// ChangesTest is already a test fixture, so only the parameter interface is added to it.
class DefaultsTest : public ChangesTest, public ::testing::WithParamInterface<DefaultsCase> {};

// Values already at their default give no line: Tank.Level stores LogEvents as true, which is the
// default, so only Deadband and ValueRes are listed for it.
TEST_P(DefaultsTest, EachStoredNonDefaultValueBecomesAChange) {
  auto dialog = open();
  selectVariable(*dialog, GetParam().variable);
  press(*dialog, QDialogButtonBox::RestoreDefaults);
  settle();
  QStringList expected;
  for (const char* change : GetParam().changes) {
    expected << change;
  }
  EXPECT_EQ(lines(dialog->pendingChanges()), expected);
  EXPECT_EQ(view(*dialog).userSection()->childCount(), expected.size());
  press(*dialog, QDialogButtonBox::Ok);
  // A restored default is written as a value in place of the old one; the property is not dropped,
  // so the count stays as it was.
  EXPECT_EQ(file.variable(GetParam().variable)["properties"].toObject().size(),
            originalVariable(GetParam().variable)["properties"].toObject().size());
}

INSTANTIATE_TEST_SUITE_P(
    Variables, DefaultsTest,
    ::testing::Values(DefaultsCase{"Tank.Level",
                                   {"Tank.Level: Logging:Deadband 0.05 -> 0.01",
                                    "Tank.Level: Logging:ValueRes 0.1 -> 0.01"}},
                      DefaultsCase{"Batch.Comment",
                                   {"Batch.Comment: Logging:LogEvents false -> true",
                                    R"(Batch.Comment: Logging:LogFormat "Binary" -> "Text")"}}),
    [](const ::testing::TestParamInfo<DefaultsCase>& info) {
      // GoogleTest takes only letters, digits and underscores in these names, so "Tank.Level"
      // becomes "Tank_Level".
      std::string name = info.param.variable;
      std::replace(name.begin(), name.end(), '.', '_');
      return name;
    });

TEST_F(ChangesTest, CancelWithAPendingChangeAsksAndDecliningKeepsBoth) {
  auto dialog = open();
  int asked = 0;
  bool discard = false;
  // Stands in for the message box, which would otherwise wait for an answer. It captures by
  // reference, so setting discard later changes the reply to the second Cancel.
  dialog->setDiscardQuestion([&] {
    ++asked;
    return discard ? QMessageBox::Discard : QMessageBox::Cancel;
  });
  tick(eventsBox(*dialog));
  settle();
  press(*dialog, QDialogButtonBox::Cancel);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(lines(dialog->pendingChanges()),
            QStringList{"Tank.Level: Logging:LogEvents true -> false"});
  EXPECT_FALSE(eventsBox(*dialog)->isChecked());

  discard = true;
  press(*dialog, QDialogButtonBox::Cancel);
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  EXPECT_EQ(file.current(), file.original());
}

TEST_F(ChangesTest, CancelAsksNothingWithOnlyThePagesOwnChanges) {
  storeDeadband("0.7");
  auto dialog = open();
  int asked = 0;
  // The comma counts the call first and then answers Cancel, so a question asked by mistake shows
  // up in the count.
  dialog->setDiscardQuestion([&] { return ++asked, QMessageBox::Cancel; });
  press(*dialog, QDialogButtonBox::Cancel);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

TEST_F(ChangesTest, TheQuestionIsAMessageBoxWhoseCancelKeepsTheDialog) {
  auto dialog = open();
  tick(eventsBox(*dialog));
  settle();
  QString question;
  // Queued before the press, because the box runs its own event loop inside it and the press
  // returns only when the box is closed. The timer fires in that loop, copies the text while the
  // box exists and answers it.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    question = box->text();
    box->button(QMessageBox::Cancel)->click();
  });
  press(*dialog, QDialogButtonBox::Cancel);
  // Still empty if the timer found no box, so this also proves that the question was put.
  EXPECT_FALSE(question.isEmpty());
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->pendingChanges().size(), 1u);
}

// The tracking knows nothing of the Logging page: another page, of other
// widget classes, has its changes seen as well.
TEST_F(ChangesTest, APageOfOtherWidgetsHasItsChangesSeenToo) {
  auto dialog = open(false, spinBoxModule());
  // Both properties are missing from the stored variable, so the page's starting values, 3 and the
  // empty text, are listed as added before any typing.
  EXPECT_EQ(lines(dialog->pendingChanges()),
            (QStringList{"Tank.Level: Other:Count added 3", R"(Tank.Level: Other:Note added "")"}));

  QLineEdit* note = page(*dialog)->findChild<QLineEdit*>();
  QSpinBox* count = page(*dialog)->findChild<QSpinBox*>();
  ASSERT_NE(note, nullptr);
  ASSERT_NE(count, nullptr);
  // The typed quotes come out escaped in the change's line, while the saved value below holds them
  // as typed. The Up key takes the count from 3 to 4.
  QTest::keyClicks(note, QStringLiteral("a \"b\""));
  QTest::keyClick(count, Qt::Key_Up);
  settle();
  const std::vector<PropertyChange> changes = dialog->pendingChanges();
  EXPECT_EQ(lines(changes), (QStringList{"Tank.Level: Other:Count added 4",
                                         R"(Tank.Level: Other:Note added "a \"b\"")"}));
  // Both properties were listed before the typing; once edited, they count as the user's.
  for (const PropertyChange& change : changes) {
    EXPECT_FALSE(change.byPage) << change.line().toStdString();
  }
  press(*dialog, QDialogButtonBox::Ok);
  EXPECT_EQ(savedProperties("Tank.Level")["Other:Note"], QJsonValue("a \"b\""));
}

}  // namespace
