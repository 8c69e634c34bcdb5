// The Changes view's rows and titles as changes of several variables come and
// go, and the headless report's bytes.
#include <gtest/gtest.h>

#include <QTemporaryFile>
#include <QTest>
#include <cstdio>

#include "preview/changes/ChangeReport.h"
#include "preview/changes/ChangesView.h"

namespace {

using zu::preview::ChangeReport;
using zu::preview::ChangesView;
using zu::preview::PropertyChange;
using zu::preview::VariableRecord;

// An empty before stands for a property not stored yet and an empty after for one taken away.
// byPage is false unless given, so a call with four arguments makes a change of the user's. No
// editor is set.
PropertyChange change(const char* variable, const char* subject, std::optional<QString> before,
                      std::optional<QString> after, bool byPage = false) {
  return PropertyChange{variable, subject, std::move(before), std::move(after), byPage};
}

// Each row of the section as "variable | property | stored | to be written".
QStringList rowsOf(const QTreeWidgetItem* section) {
  QStringList rows;
  // Children are read from top to bottom, so comparing the returned list checks the order of the
  // rows as well as their texts.
  for (int index = 0; index < section->childCount(); ++index) {
    const QTreeWidgetItem* row = section->child(index);
    rows << QStringList{row->text(0), row->text(1), row->text(2), row->text(3)}.join(" | ");
  }
  return rows;
}

// GoogleTest makes a new fixture for each test, so every test starts with a view that has been
// given no changes.
class ChangesViewTest : public ::testing::Test {
 protected:
  QStringList userRows() const { return rowsOf(view.userSection()); }
  QStringList pageRows() const { return rowsOf(view.pageSection()); }
  QString userTitle() const { return view.userSection()->text(0); }
  QString pageTitle() const { return view.pageSection()->text(0); }

  ChangesView view;
};

TEST_F(ChangesViewTest, RowsKeepTheOrderGivenAndGoToTheirSection) {
  // The page's change stands second among the user's, so the first, third and fourth must close up
  // in their own section without changing order.
  view.showVariableChanges(
      0, {change("Tank.Level", "data type", "\"Float64\"", "\"Structure\""),
          change("Tank.Level", "Logging:Deadband", "0.7", "0.7000000000000001", true),
          change("Tank.Level", "Logging:LogEvents", std::nullopt, "true"),
          change("Tank.Level", "Logging:ValueRes", "0.1", std::nullopt)});

  EXPECT_EQ(userRows(), (QStringList{R"(Tank.Level | data type | "Float64" | "Structure")",
                                     "Tank.Level | Logging:LogEvents | (added) | true",
                                     "Tank.Level | Logging:ValueRes | 0.1 | (removed)"}));
  // The two numbers differ only in the sixteenth decimal, and both texts must appear in full for
  // the row to show a difference.
  EXPECT_EQ(pageRows(), QStringList{"Tank.Level | Logging:Deadband | 0.7 | 0.7000000000000001"});
  EXPECT_EQ(userTitle(), "Your changes (3)");
  EXPECT_EQ(pageTitle(), "Made by the page on its own at load (1)");
}

TEST_F(ChangesViewTest, VariablesStayInTheListsOrderWhateverOrderTheirChangesCome) {
  // The first argument is the variable's place in the list. The calls come as 2, 0, 1 and the rows
  // must still stand as 0, 0, 1, 2.
  view.showVariableChanges(2, {change("C", "Logging:LogData", "true", "false")});
  view.showVariableChanges(0, {change("A", "Logging:LogData", "true", "false"),
                               change("A", "Logging:LogEvents", "true", "false")});
  view.showVariableChanges(1, {change("B", "Logging:LogData", "true", "false")});

  EXPECT_EQ(
      userRows(),
      (QStringList{"A | Logging:LogData | true | false", "A | Logging:LogEvents | true | false",
                   "B | Logging:LogData | true | false", "C | Logging:LogData | true | false"}));
  EXPECT_EQ(userTitle(), "Your changes (4)");
}

TEST_F(ChangesViewTest, NewChangesOfAVariableReplaceItsRowsOnlyAndTheTitlesCount) {
  view.showVariableChanges(0, {change("A", "Logging:LogData", "true", "false")});
  view.showVariableChanges(1, {change("B", "Logging:LogData", "true", "false"),
                               change("B", "Logging:Deadband", "0.7", "0.70", true)});
  view.showVariableChanges(2, {change("C", "Logging:LogData", "true", "false")});

  // This list holds no change by the page, so B's earlier row in the page's section goes too and
  // that title falls to 0, while A and C keep their rows.
  view.showVariableChanges(1, {change("B", "Logging:LogEvents", "true", "false")});
  EXPECT_EQ(userRows(), (QStringList{"A | Logging:LogData | true | false",
                                     "B | Logging:LogEvents | true | false",
                                     "C | Logging:LogData | true | false"}));
  EXPECT_TRUE(pageRows().isEmpty());
  EXPECT_EQ(userTitle(), "Your changes (3)");
  EXPECT_EQ(pageTitle(), "Made by the page on its own at load (0)");

  // An empty list takes away all rows of its variable: of three user rows, those of 0 and 2 go and
  // only B's is left.
  view.showVariableChanges(0, {});
  view.showVariableChanges(2, {});
  EXPECT_EQ(userRows(), QStringList{"B | Logging:LogEvents | true | false"});
  EXPECT_EQ(userTitle(), "Your changes (1)");
}

// Delete on a row of the user's asks to take back that change, the variable
// and the change as the row tells them; the page's own changes come back at
// every load, and Delete on their rows asks nothing.
TEST_F(ChangesViewTest, DeleteOnARowOfTheUsersAsksToTakeItsChangeBack) {
  // Variable 3 is the only one with changes, so its row is child 0 of the section. The signal must
  // give 3, not the row's position.
  view.showVariableChanges(3, {change("D", "Logging:LogData", "true", "false"),
                               change("D", "Logging:Deadband", "0.7", "0.70", true)});
  std::vector<std::pair<int, QString>> asked;
  QObject::connect(&view, &ChangesView::revertAsked,
                   [&](int variable, const PropertyChange& taken) {
                     asked.emplace_back(variable, taken.line());
                   });
  view.show();
  view.setFocus();

  // The page's row comes first, while nothing has been asked yet, so any entry here could only
  // come from it.
  view.setCurrentItem(view.pageSection()->child(0));
  QTest::keyClick(&view, Qt::Key_Delete);
  EXPECT_TRUE(asked.empty());

  view.setCurrentItem(view.userSection()->child(0));
  QTest::keyClick(&view, Qt::Key_Delete);
  // An assertion that ends the test, since the next lines index into the vector.
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].first, 3);
  EXPECT_EQ(asked[0].second, QStringLiteral("D: Logging:LogData true -> false"));
}

// A click on a row whose editor is not known still chooses its variable.
TEST_F(ChangesViewTest, AClickOnAnyRowChoosesItsVariable) {
  view.showVariableChanges(2, {change("C", "data type", R"("Float64")", R"("String")")});
  // No variable has the number -1, so a click that emits nothing cannot pass.
  int chosen = -1;
  QObject::connect(&view, &ChangesView::changeChosen,
                   [&](int variable, const PropertyChange&) { chosen = variable; });
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  const QTreeWidgetItem* row = view.userSection()->child(0);
  // The row's rectangle is in viewport coordinates, so the click goes to the viewport. Cutting it
  // to the visible part keeps the centre inside even where the columns are wider than the view.
  QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier,
                    view.visualItemRect(row).intersected(view.viewport()->rect()).center());
  EXPECT_EQ(chosen, 2);
}

// The report's lines are UTF-8, whatever the 8-bit texts hold.
TEST(ChangeReportTest, PrintsEachLineInUtf8) {
  const VariableRecord stored{"Kessel.Füllstand", "String", {"Logging"}, {}};
  // The value holds the single byte FC, which is ü in Latin-1 and not valid UTF-8 by itself. The
  // report must write it as the two bytes C3 BC, as in the name.
  const VariableRecord saved{
      "Kessel.Füllstand", "String", {"Logging"}, {{"Logging:LogFormat", std::string("Gr\xfcn")}}};
  QTemporaryFile output;
  ASSERT_TRUE(output.open());
  std::FILE* to = std::fopen(QFile::encodeName(output.fileName()).constData(), "w");
  ASSERT_NE(to, nullptr);
  ChangeReport::print(ChangeReport::lines(stored, saved), to);
  // Closing writes out what stdio still buffers; before that, reading the file could find it empty
  // or cut short.
  std::fclose(to);
  EXPECT_EQ(
      output.readAll(),
      QByteArray("\"Kessel.F\xc3\xbcllstand\": \"Logging:LogFormat\" added \"Gr\xc3\xbcn\"\n"));
}

}  // namespace
