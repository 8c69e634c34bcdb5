// The preview's dialog in this process with the real module: what a person
// does with the widgets ends up in the variables file.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <ostream>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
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
using zu::testing::sessionOn;
using zu::testing::TaskAllocatorProbe;
using zu::testing::theirVersion;
using zu::testing::VariablesFile;
using zu::testing::VariablesFixture;
using zu::testing::writeFile;

using zu::testing::kAnalog;
using zu::testing::kCustom;
using zu::testing::kString;
using zu::testing::PreviewDialogTest;

TEST_F(PreviewDialogTest, ClickedBoxAndTypedDeadbandAreWrittenByOk) {
  auto dialog = open();
  // The double ampersand is Qt's way to write a literal one in a button's text; a single one would
  // mark a mnemonic.
  QCheckBox* events = checkBox(*dialog, QStringLiteral("Log Alarms && Events"));
  QDoubleSpinBox* deadband = deadbandBox(*dialog);
  ASSERT_NE(events, nullptr);
  ASSERT_NE(deadband, nullptr);
  ASSERT_TRUE(events->isChecked());
  EXPECT_DOUBLE_EQ(deadband->value(), 5.0);

  tick(events);
  // Ctrl+A selects the text already in the box, so the typed digits replace it. Without it they
  // would be inserted into "5.00 %" and give another number.
  QTest::keyClick(deadband, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(deadband, QStringLiteral("12.5"));
  press(*dialog, QDialogButtonBox::Ok);

  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  const QJsonObject saved = file.variable("Tank.Level");
  EXPECT_EQ(saved.value("dataType").toString(), "Float64");
  EXPECT_EQ(saved.value("groups").toArray(), QJsonArray{"Logging"});
  // The two edited properties have their new values, with 12.5 % stored as 12.5 / 100 = 0.125, and
  // the two left alone keep theirs. The loop below then shows that OK, which writes the whole
  // file, left the other variables' values as they were.
  const QJsonObject properties = saved.value("properties").toObject();
  EXPECT_EQ(properties.value("Logging:LogEvents"), QJsonValue(false));
  EXPECT_DOUBLE_EQ(properties.value("Logging:Deadband").toDouble(), 0.125);
  EXPECT_EQ(properties.value("Logging:LogData"), QJsonValue(true));
  EXPECT_DOUBLE_EQ(properties.value("Logging:ValueRes").toDouble(), 0.1);
  for (const char* other : {"Batch.Comment", "Recipe.Header", "Station.Code"}) {
    EXPECT_EQ(file.variable(other), originalVariable(other)) << other;
  }
}

TEST_F(PreviewDialogTest, CancelWritesNothing) {
  auto dialog = open();
  // Answers the question about pending changes without a message box, whose modal loop would
  // otherwise wait here for a click that no one makes.
  dialog->setDiscardQuestion([] { return QMessageBox::Discard; });
  tick(checkBox(*dialog, QStringLiteral("Log Alarms && Events")));
  press(*dialog, QDialogButtonBox::Cancel);
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  // Compares the bytes, so even a save that changed only the layout of the text would show.
  EXPECT_EQ(file.current(), file.original());
}

// Apply and OK that cannot write say why, leave the file as it was and keep
// the dialog and the change; once there is room, OK writes it.
TEST_F(PreviewDialogTest, ApplyAndOkThatCannotWriteKeepTheFileTheDialogAndTheChange) {
  auto dialog = open();
  tick(checkBox(*dialog, QStringLiteral("Log Alarms && Events")));
  // Lets the dialog take in the click, so that Apply is enabled before the test asks for it.
  QCoreApplication::processEvents();
  QPushButton* applyButton =
      dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Apply);
  ASSERT_TRUE(applyButton->isEnabled());
  {
    // The limit holds for the whole process, so this block covers just the two attempts that must
    // fail. It ends before the last OK, which needs to write.
    const NoRoomToWrite full;
    press(*dialog, QDialogButtonBox::Apply);
    EXPECT_NE(dialog->statusText().indexOf(QStringLiteral("cannot write: File too large")), -1)
        << dialog->statusText().toStdString();
    EXPECT_TRUE(applyButton->isEnabled());
    press(*dialog, QDialogButtonBox::Ok);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_NE(dialog->result(), QDialog::Accepted);
  }
  // Checked after the block, when both attempts have failed: the same bytes as at the start, and
  // no file in the folder beside the variables file itself.
  EXPECT_EQ(file.current(), file.original());
  EXPECT_EQ(QDir(file.folder()).entryList(QDir::Files).size(), 1) << "a temporary file is left";
  press(*dialog, QDialogButtonBox::Ok);
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(savedProperties("Tank.Level").value("Logging:LogEvents"), QJsonValue(false));
}

// A file changed by someone else while the dialog is open is not written
// over by OK: the status line says so and the dialog keeps the change; a
// second OK writes over it.
TEST_F(PreviewDialogTest, OkOverAFileChangedMeanwhileWritesOnlyWhenPressedAgain) {
  auto dialog = open();
  tick(checkBox(*dialog, QStringLiteral("Log Alarms && Events")));
  // Written after the dialog has read the file and after the edit, so the dialog's picture of the
  // file is out of date when OK is pressed.
  const QByteArray theirs = theirVersion(file, false);
  ASSERT_TRUE(writeFile(file.path(), theirs));

  press(*dialog, QDialogButtonBox::Ok);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_NE(dialog->result(), QDialog::Accepted);
  EXPECT_NE(dialog->statusText().indexOf(QStringLiteral("changed since the preview read it")), -1)
      << dialog->statusText().toStdString();
  // The refused OK must leave the other writer's text byte for byte, not just keep its values.
  EXPECT_EQ(file.current(), theirs);

  press(*dialog, QDialogButtonBox::Ok);
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(savedProperties("Tank.Level").value("Logging:LogEvents"), QJsonValue(false));
}

// While another preview saves the file, Apply writes nothing: the status
// line names the lock and the change stays pending; once the lock is free,
// Apply writes it.
TEST_F(PreviewDialogTest, ApplyWhileAnotherPreviewSavesKeepsTheChangePending) {
  auto dialog = open();
  tick(checkBox(*dialog, QStringLiteral("Log Alarms && Events")));
  QCoreApplication::processEvents();
  {
    const HeldLock lock(file.path());
    // Without the lock really taken, Apply would simply write, and the failures below would point
    // at the dialog rather than at this setup.
    ASSERT_TRUE(lock.held());
    press(*dialog, QDialogButtonBox::Apply);
    // The message names both the variables file and the lock file, so that a person can tell which
    // file is in the way.
    EXPECT_NE(
        dialog->statusText().indexOf(
            file.path() + QStringLiteral(": another preview is saving it (") + lock.lockPath()),
        -1)
        << dialog->statusText().toStdString();
    EXPECT_EQ(file.current(), file.original());
    EXPECT_TRUE(
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Apply)->isEnabled());
  }
  press(*dialog, QDialogButtonBox::Apply);
  EXPECT_EQ(savedProperties("Tank.Level").value("Logging:LogEvents"), QJsonValue(false));
}

// Starts from a variable that is in the group, takes it out with the dialog's own box and lets OK
// write. The saved object is read with toArray() and toObject(), which give empty results for a
// missing key too, so the test holds whether the file keeps empty "groups" and "properties" or
// leaves them out.
TEST_F(PreviewDialogTest, UncheckedGroupBoxTakesTheGroupOutOnOk) {
  auto dialog = open();
  auto* keep = dialog->findChild<QCheckBox*>(QStringLiteral("groupEnabled"));
  ASSERT_TRUE(keep->isChecked());
  tick(keep);
  press(*dialog, QDialogButtonBox::Ok);
  const QJsonObject saved = file.variable("Tank.Level");
  EXPECT_EQ(saved.value("groups").toArray(), QJsonArray());
  EXPECT_TRUE(saved.value("properties").toObject().isEmpty());
}

// Goes to the custom kind and back with a save at each end. Apply leaves the dialog open, so the
// second half starts from a variable already stored as Structure; its numeric settings must still
// be there on return, with 5.0 % in the box and 0.05 in the file.
TEST_F(PreviewDialogTest, NumericToCustomKindAndBackShowsThePaneAndSavesIt) {
  auto dialog = open();
  ASSERT_EQ(paneOnShow(*dialog), kAnalog);

  chooseType(*dialog, "Structure");
  EXPECT_EQ(paneOnShow(*dialog), kCustom);
  press(*dialog, QDialogButtonBox::Apply);
  QJsonObject saved = file.variable("Tank.Level");
  EXPECT_EQ(saved.value("dataType").toString(), "Structure");
  QJsonObject properties = saved.value("properties").toObject();
  EXPECT_EQ(properties.value("Logging:LogData"), QJsonValue(true));
  EXPECT_EQ(properties.value("Logging:LogEvents"), QJsonValue(true));

  chooseType(*dialog, "Float64");
  EXPECT_EQ(paneOnShow(*dialog), kAnalog);
  EXPECT_DOUBLE_EQ(deadbandBox(*dialog)->value(), 5.0);
  press(*dialog, QDialogButtonBox::Ok);
  saved = file.variable("Tank.Level");
  EXPECT_EQ(saved.value("dataType").toString(), "Float64");
  properties = saved.value("properties").toObject();
  EXPECT_EQ(properties.value("Logging:LogData"), QJsonValue(true));
  EXPECT_EQ(properties.value("Logging:LogEvents"), QJsonValue(true));
  EXPECT_DOUBLE_EQ(properties.value("Logging:ValueRes").toDouble(), 0.1);
  EXPECT_DOUBLE_EQ(properties.value("Logging:Deadband").toDouble(), 0.05);
}

// One change of type, with the pane expected on each side of it. The pane before is checked too,
// so that a changed fixture fails there rather than pass with a switch that did not happen.
struct SwitchCase {
  const char* variable;
  const char* paneBefore;
  const char* newType;
  const char* paneAfter;
};

// googletest finds this by argument-dependent lookup, so it has to stand in the type's own
// namespace. Without it a failure's message would show the struct as raw bytes.
void PrintTo(const SwitchCase& row, std::ostream* out) {
  *out << row.variable << " to " << row.newType;
}

// PreviewDialogTest is already a ::testing::Test, so the parameter comes by WithParamInterface;
// TestWithParam would bring in a second Test base.
class TypeSwitchTest : public PreviewDialogTest,
                       public ::testing::WithParamInterface<SwitchCase> {};

// No events are delivered between the choice and the check, so the pane has to follow within the
// selector's signal itself.
TEST_P(TypeSwitchTest, PageFollowsTheNewTypesOuterPane) {
  const SwitchCase& row = GetParam();
  auto dialog = open();
  selectVariable(*dialog, row.variable);
  ASSERT_EQ(paneOnShow(*dialog), row.paneBefore);
  chooseType(*dialog, row.newType);
  EXPECT_EQ(paneOnShow(*dialog), row.paneAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Types, TypeSwitchTest,
    ::testing::Values(SwitchCase{"Tank.Level", kAnalog, "Structure", kCustom},
                      SwitchCase{"Tank.Level", kAnalog, "FixedText", kCustom},  // custom only
                      // The host's load after the event shows the typed pane too.
                      SwitchCase{"Tank.Level", kAnalog, "String", kString},
                      SwitchCase{"Batch.Comment", kString, "Structure", kCustom},
                      SwitchCase{"Recipe.Header", kCustom, "Float64", kAnalog},
                      SwitchCase{"Recipe.Header", kCustom, "String", kString}),
    [](const ::testing::TestParamInfo<SwitchCase>& info) {
      // Test names may hold letters, digits and underscores, so the dot goes: Tank.Level to String
      // becomes Tank_Level_to_String. Names must also differ within the suite, which is why the
      // new type is part of them.
      std::string name = std::string(info.param.variable) + "_to_" + info.param.newType;
      std::replace(name.begin(), name.end(), '.', '_');
      return name;
    });

// The same page asks for another help file depending on whether it is opened in the manager tool;
// the topic stays the same in both cases.
struct HelpCase {
  bool managerTool;
  const char* helpFile;
};

void PrintTo(const HelpCase& row, std::ostream* out) {
  *out << (row.managerTool ? "manager tool" : "dialog");
}

class HelpTest : public PreviewDialogTest, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(HelpTest, HelpButtonShowsWhichTopicOfWhichFileThePageAskedFor) {
  auto dialog = open(GetParam().managerTool);
  auto* helpButton = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Help);
  ASSERT_TRUE(helpButton->isEnabled());
  press(*dialog, QDialogButtonBox::Help);
  // Fatal on a mismatch, since the next lines read the first request and there would be none to
  // read.
  ASSERT_EQ(dialog->helpViewer().requests().size(), 1u);
  EXPECT_EQ(dialog->helpViewer().requests()[0].topic, "logging_page.html");
  EXPECT_EQ(dialog->helpViewer().requests()[0].helpFile, GetParam().helpFile);
  EXPECT_TRUE(dialog->statusText().contains(GetParam().helpFile));
}

INSTANTIATE_TEST_SUITE_P(Contexts, HelpTest,
                         ::testing::Values(HelpCase{false, "quillon.chm"},
                                           HelpCase{true, "bramblet.chm"}),
                         [](const ::testing::TestParamInfo<HelpCase>& info) {
                           return std::string(info.param.managerTool ? "ManagerTool" : "Dialog");
                         });

// Only the page on show lives, however many were shown, and closing the
// dialog releases it.
TEST_F(PreviewDialogTest, OnlyThePageOnShowLivesAndClosingReleasesIt) {
  // Loads the module before the count is taken, so that blocks it holds for as long as it is
  // loaded are in the count from the start and are not taken for a page's leak.
  module();
  const std::int64_t liveBefore = TaskAllocatorProbe::liveBlocks();
  {
    auto dialog = open();
    // The second round comes back to variables that were left before, where a page kept aside for
    // reuse would show up as a second live container.
    for (int round = 0; round < 2; ++round) {
      for (int index = 0; index < dialog->variableCount(); ++index) {
        dialog->selectVariable(index);
        EXPECT_EQ(livePages(), 1) << "after showing variable " << index;
        // The stack is counted apart from the containers, as a page left in it as some other kind
        // of widget would escape livePages().
        EXPECT_EQ(dialog->findChild<QStackedWidget*>(QStringLiteral("pageStack"))->count(), 1);
      }
    }
    // Shows that the probe sees the page's memory at all. If it did not, the equality after the
    // block would hold without proving anything.
    EXPECT_GT(TaskAllocatorProbe::liveBlocks(), liveBefore);
  }
  EXPECT_EQ(livePages(), 0);
  EXPECT_EQ(TaskAllocatorProbe::liveBlocks(), liveBefore);
}

// What a person may change on a page, and what the file then holds for it.
struct LeftChangeCase {
  // Also the end of the test's name, so it may hold letters, digits and underscores alone.
  const char* label;
  // Makes the change on the page of Tank.Level, which is on show when the dialog opens. What it
  // leaves pending is read from the dialog afterwards, not from the function.
  std::function<void(PreviewDialog&)> change;
  // Gets Tank.Level as OK wrote it and holds the expectations itself, since each change shows in
  // another part of the object.
  std::function<void(const QJsonObject&)> expectSaved;
};

void PrintTo(const LeftChangeCase& change, std::ostream* out) { *out << change.label; }

class LeftChangeTest : public PreviewDialogTest,
                       public ::testing::WithParamInterface<LeftChangeCase> {
 protected:
  // Keeps the order of pendingChanges(), so that two results, taken before leaving and after
  // coming back, can be compared entry by entry. It also keeps changes of other variables out of
  // that comparison.
  static std::vector<PropertyChange> changesOf(PreviewDialog& dialog, const QString& variable) {
    std::vector<PropertyChange> found;
    for (const PropertyChange& change : dialog.pendingChanges()) {
      if (change.variable == variable) {
        found.push_back(change);
      }
    }
    return found;
  }
};

// A variable left with a change pending keeps only what a save of its page
// wrote; shown again, its page is made from that, with the change on it, and
// the change is still told as the user's.
TEST_P(LeftChangeTest, SurvivesLeavingAndComingBack) {
  auto dialog = open();
  GetParam().change(*dialog);
  QCoreApplication::processEvents();
  const std::vector<PropertyChange> before = changesOf(*dialog, "Tank.Level");
  // A change that was never noticed would give two empty lists, equal to each other, and the
  // comparison below would pass.
  ASSERT_FALSE(before.empty());
  // Starts at 1 because Tank.Level, at 0, is on show already. Every other variable is shown in
  // turn, with events delivered after each, so the page with the change is long gone when it is
  // selected again.
  for (int index = 1; index < dialog->variableCount(); ++index) {
    dialog->selectVariable(index);
    QCoreApplication::processEvents();
  }
  selectVariable(*dialog, "Tank.Level");
  QCoreApplication::processEvents();
  const std::vector<PropertyChange> after = changesOf(*dialog, "Tank.Level");
  // Fatal on a mismatch, as the loop below reads both vectors with the same index.
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t index = 0; index < before.size(); ++index) {
    EXPECT_TRUE(after[index].sameAs(before[index])) << after[index].line().toStdString();
    // Asked apart from sameAs(): the new page loads the changed value, and it must still count as
    // the user's edit and not as something the page did at load.
    EXPECT_EQ(after[index].byPage, before[index].byPage) << after[index].line().toStdString();
  }
  press(*dialog, QDialogButtonBox::Ok);
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  GetParam().expectSaved(file.variable("Tank.Level"));
  // A variable that was merely looked at on the way must come out of the save with the values it
  // had.
  EXPECT_EQ(file.variable("Batch.Comment"), originalVariable("Batch.Comment"));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, LeftChangeTest,
    ::testing::Values(
        LeftChangeCase{"EventsTickedOff",
                       [](PreviewDialog& dialog) {
                         // The gtest macros in these lambdas report to the running test, but a
                         // fatal one would leave just the lambda; so the changes call helpers and
                         // the expectations are non-fatal.
                         PreviewDialogTest::tick(PreviewDialogTest::checkBox(
                             dialog, QStringLiteral("Log Alarms && Events")));
                       },
                       [](const QJsonObject& saved) {
                         EXPECT_EQ(saved.value("properties").toObject().value("Logging:LogEvents"),
                                   QJsonValue(false));
                       }},
        LeftChangeCase{
            "DeadbandTyped",
            [](PreviewDialog& dialog) {
              QDoubleSpinBox* deadband = PreviewDialogTest::deadbandBox(dialog);
              QTest::keyClick(deadband, Qt::Key_A, Qt::ControlModifier);
              QTest::keyClicks(deadband, QStringLiteral("12.5"));
            },
            [](const QJsonObject& saved) {
              EXPECT_DOUBLE_EQ(
                  saved.value("properties").toObject().value("Logging:Deadband").toDouble(), 0.125);
            }},
        LeftChangeCase{
            "OtherDataType",
            [](PreviewDialog& dialog) { PreviewDialogTest::chooseType(dialog, "Structure"); },
            [](const QJsonObject& saved) {
              EXPECT_EQ(saved.value("dataType").toString(), "Structure");
            }},
        LeftChangeCase{
            "GroupNotKept",
            [](PreviewDialog& dialog) {
              PreviewDialogTest::tick(dialog.findChild<QCheckBox*>(QStringLiteral("groupEnabled")));
            },
            [](const QJsonObject& saved) {
              EXPECT_EQ(saved.value("groups").toArray(), QJsonArray());
              // The group's settings go with the group, so it is not enough that the list of
              // groups is empty.
              EXPECT_FALSE(saved.value("properties").toObject().contains("Logging:LogData"));
            }}),
    [](const ::testing::TestParamInfo<LeftChangeCase>& info) {
      return std::string(info.param.label);
    });

// A page shown again shows the change it was left with, and so does the box
// of the group.
TEST_F(PreviewDialogTest, PageShownAgainShowsItsPendingChange) {
  auto dialog = open();
  tick(checkBox(*dialog, QStringLiteral("Log Alarms && Events")));
  selectVariable(*dialog, "Batch.Comment");
  selectVariable(*dialog, "Tank.Level");
  // Looked up anew, since selecting another variable destroyed the first page and its boxes with
  // it; a pointer kept from before would dangle.
  QCheckBox* events = checkBox(*dialog, QStringLiteral("Log Alarms && Events"));
  ASSERT_NE(events, nullptr);
  EXPECT_FALSE(events->isChecked());
  EXPECT_TRUE(events->isVisible());
  EXPECT_TRUE(dialog->findChild<QCheckBox*>(QStringLiteral("groupEnabled"))->isChecked());
}

// Tab from "Keep the Logging group" and the page's tab goes into the page on
// show, for the first page and for one shown after another, before the
// changes and the buttons.
TEST_F(PreviewDialogTest, TabFromTheGroupBoxEntersThePageOnShow) {
  auto dialog = open();
  // Tank.Level comes twice, so its page is met once as the first one made and once as a page put
  // in place of another, where the tab order has to be set again.
  for (const char* name : {"Tank.Level", "Batch.Comment", "Tank.Level"}) {
    selectVariable(*dialog, name);
    auto* tabs = dialog->findChild<QTabWidget*>(QStringLiteral("pages"));
    QWidget* next = dialog->findChild<QCheckBox*>(QStringLiteral("groupEnabled"));
    // Follows Qt's focus chain from the group's box and skips what Tab would skip, together with
    // the tab widget and its bar, which may lie in between. The chain is a ring: if nothing else
    // takes the focus, the walk comes back to the group's box and ends there, and the expectation
    // fails.
    do {
      next = next->nextInFocusChain();
    } while ((next->focusPolicy() & Qt::TabFocus) == 0 || !next->isVisible() || next == tabs ||
             next == tabs->tabBar());
    EXPECT_TRUE(page(*dialog)->isAncestorOf(next))
        << name << ": Tab goes to " << next->metaObject()->className() << " "
        << next->objectName().toStdString();
  }
}

TEST(PreviewDialogExceptionTest, PageThrowingAnExceptionOfNoStandardTypeEndsInTheStatusLine) {
  static const PageModule throwing(QStringLiteral(LOGGING_THROWING_PAGE_MODULE_PATH));
  VariablesFixture file;
  PreviewDialog dialog(sessionOn(file.path(), throwing));
  EXPECT_EQ(dialog.statusText(), "The page threw an exception of unknown type");
  dialog.selectVariable(1);
  EXPECT_EQ(dialog.statusText(), "The page threw an exception of unknown type");
  EXPECT_EQ(file.current(), file.original());
}

}  // namespace
