// The filter above the dialog's list of variables, as a person types into it.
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
using zu::testing::DialogFixture;
using zu::testing::HeldLock;
using zu::testing::module;
using zu::testing::NoRoomToWrite;
using zu::testing::TaskAllocatorProbe;
using zu::testing::VariablesFile;
using zu::testing::VariablesFixture;

using zu::testing::ChangesTest;
using zu::testing::kAnalog;
using zu::testing::kString;
using zu::testing::PreviewDialogTest;

// The filter above the list of variables, as a person types into it.
class FilterTest : public ChangesTest {
 protected:
  static QLineEdit* field(PreviewDialog& dialog) {
    return dialog.findChild<QLineEdit*>(QStringLiteral("variableFilter"));
  }

  static QListView* list(PreviewDialog& dialog) {
    return dialog.findChild<QListView*>(QStringLiteral("variables"));
  }

  // Reads the rows from the view's own model, so the names come filtered, in the order shown, and
  // with the " *" that a variable with pending changes carries.
  static QStringList listedNames(PreviewDialog& dialog) {
    QStringList names;
    const QAbstractItemModel* model = list(dialog)->model();
    for (int row = 0; row < model->rowCount(); ++row) {
      names << listed(dialog, row);
    }
    return names;
  }

  // Replaces what the field holds. The keys arrive one at a time, so the list is also filtered by
  // each beginning of the text; an empty text sends no key and leaves the field cleared.
  static void type(PreviewDialog& dialog, const QString& text) {
    field(dialog)->clear();
    QTest::keyClicks(field(dialog), text);
  }

  // The row the list selects, by its text; empty without one.
  static QString selectedRow(PreviewDialog& dialog) {
    const QModelIndexList rows = list(dialog)->selectionModel()->selectedRows();
    return rows.size() == 1 ? rows.first().data().toString() : QString();
  }

  // The part of the window title after its last space, which holds the variable's name as long as
  // that name has no space in it.
  static QString titleVariable(PreviewDialog& dialog) {
    return dialog.windowTitle().section(QLatin1Char(' '), -1);
  }
};

// One text typed and the exact rows it must leave, order included. The label becomes part of the
// test's name, so it must be unique and made of letters, digits or underscores.
struct FilterCase {
  const char* label;
  const char* typed;
  QStringList listed;
};

// Found by GoogleTest through the type's namespace, so that a failing case is printed by its
// label.
void PrintTo(const FilterCase& filter, std::ostream* out) { *out << filter.label; }

class TypedFilterTest : public FilterTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(TypedFilterTest, TypingNarrowsTheList) {
  auto dialog = open();
  type(*dialog, GetParam().typed);
  EXPECT_EQ(listedNames(*dialog), GetParam().listed);
  // Clearing the field must bring back the full list, whatever the typed text had hidden, even
  // where it left no row.
  type(*dialog, "");
  EXPECT_EQ(listedNames(*dialog).size(), dialog->variableCount());
}

// A text without wildcards matches anywhere in a name, so "e." finds Recipe.Header and "Tank"
// finds Tank.Level. With a wildcard the pattern must cover the whole name: "Level*" lists nothing,
// since no name begins with Level.
INSTANTIATE_TEST_SUITE_P(
    Patterns, TypedFilterTest,
    ::testing::Values(FilterCase{"SubstringAnywhere", "e.", {"Recipe.Header"}},
                      FilterCase{"CaseIgnored", "tank", {"Tank.Level"}},
                      FilterCase{"StarAsInFileDialogs", "*.C*", {"Batch.Comment", "Station.Code"}},
                      FilterCase{"WildcardsMatchTheWholeName", "Tank", {"Tank.Level"}},
                      FilterCase{"WildcardsAnchored", "Level*", {}},
                      FilterCase{"QuestionMarkIsOneCharacter", "????.Level", {"Tank.Level"}},
                      FilterCase{"BracketsChooseOne", "[BR]*", {"Batch.Comment", "Recipe.Header"}},
                      FilterCase{"NothingMatches", "Pump", {}}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.label); });

// Hidden by the filter, the variable on show stays on show with nothing
// selected; listed again, it is selected again. A click on a listed one
// shows it.
TEST_F(FilterTest, SelectionAndPageOnShowStayConsistent) {
  auto dialog = open();
  EXPECT_EQ(selectedRow(*dialog), "Tank.Level");
  // Case is ignored, so the c in Recipe keeps Recipe.Header in the list, while Tank.Level has none
  // and is hidden.
  type(*dialog, "C");
  EXPECT_EQ(listedNames(*dialog), QStringList({"Batch.Comment", "Recipe.Header", "Station.Code"}));
  EXPECT_EQ(selectedRow(*dialog), "");
  EXPECT_EQ(titleVariable(*dialog), "Tank.Level");
  EXPECT_EQ(paneOnShow(*dialog), kAnalog);

  QListView* view = list(*dialog);
  // An item view takes its mouse events through the viewport, and visualRect gives the row's place
  // in the viewport's coordinates.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                    view->visualRect(view->model()->index(0, 0)).center());
  EXPECT_EQ(titleVariable(*dialog), "Batch.Comment");
  EXPECT_EQ(paneOnShow(*dialog), kString);
  EXPECT_EQ(selectedRow(*dialog), "Batch.Comment");

  // Only Station.Code contains this text, so the variable just clicked is hidden in its turn.
  type(*dialog, "Code");
  EXPECT_EQ(selectedRow(*dialog), "");
  type(*dialog, "");
  EXPECT_EQ(selectedRow(*dialog), "Batch.Comment");
  EXPECT_EQ(titleVariable(*dialog), "Batch.Comment");
}

TEST_F(FilterTest, PendingToggleListsOnlyVariablesWithChanges) {
  auto dialog = open();
  tick(eventsBox(*dialog));
  // The change must be delivered before another variable is selected, as the event loop would do
  // between two clicks.
  settle();
  selectVariable(*dialog, "Batch.Comment");
  // Looked up in the whole dialog, since the toggle stands outside the pages; the same pointer
  // serves again at the end of the test.
  auto* toggle = dialog->findChild<QCheckBox*>(QStringLiteral("pendingOnly"));
  tick(toggle);
  EXPECT_EQ(listedNames(*dialog), QStringList{"Tank.Level *"});
  // Batch.Comment is on show but has no change yet, so it has no row to select.
  EXPECT_EQ(selectedRow(*dialog), "");
  EXPECT_EQ(titleVariable(*dialog), "Batch.Comment");

  // A change on the page on show lists it; undone, it leaves the list again
  // and stays on show.
  tick(checkBox(*dialog, QStringLiteral("Log Alarms && Events")));
  settle();
  EXPECT_EQ(listedNames(*dialog), QStringList({"Tank.Level *", "Batch.Comment *"}));
  // Its row is selected without a click, because the variable on show has come back into the list.
  EXPECT_EQ(selectedRow(*dialog), "Batch.Comment *");
  tick(checkBox(*dialog, QStringLiteral("Log Alarms && Events")));
  settle();
  EXPECT_EQ(listedNames(*dialog), QStringList{"Tank.Level *"});
  EXPECT_EQ(titleVariable(*dialog), "Batch.Comment");

  // With the name filter too, and after Apply none is left.
  type(*dialog, "Station");
  // Both filters must let a name through: Station.Code matches the text but has no pending change.
  EXPECT_EQ(listedNames(*dialog), QStringList());
  type(*dialog, "");
  // Apply leaves nothing pending, so the list empties while the toggle is still on.
  press(*dialog, QDialogButtonBox::Apply);
  EXPECT_EQ(listedNames(*dialog), QStringList());
  tick(toggle);
  EXPECT_EQ(listedNames(*dialog).size(), dialog->variableCount());
  // The name has no " *" now, as the change made to this variable was undone before Apply.
  EXPECT_EQ(selectedRow(*dialog), "Batch.Comment");
}

TEST_F(FilterTest, CtrlFFocusesTheFieldAndTypingFilters) {
  auto dialog = open();
  // Without an active window QApplication::focusWidget returns null, and the shortcut would not be
  // delivered either.
  QApplication::setActiveWindow(dialog.get());
  // Focus starts on the list, so finding it in the field afterwards shows that the shortcut moved
  // it.
  list(*dialog)->setFocus();
  QTest::keyClick(dialog.get(), Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(QApplication::focusWidget(), field(*dialog));
  // The keys go to whichever widget has the focus, not to the field by name, so the filtered list
  // proves that typing straight after the shortcut works.
  QTest::keyClicks(QApplication::focusWidget(), "Station");
  EXPECT_EQ(listedNames(*dialog), QStringList{"Station.Code"});
}

}  // namespace
