// The Changes view's rows in the page's terms however the page on show was
// made, a click on any of them, and one change taken back from its row.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <functional>

#include "tests/preview/app/PreviewDialogTest.h"
#include "tests/preview/support/TestSession.h"

namespace {

using zu::preview::ChangesView;
using zu::testing::ChangesTest;
using zu::testing::PreviewDialog;
using zu::testing::writeFile;

class ChangeRowsTest : public ChangesTest {
 public:
  // A second variable of Tank.Level's data type, stored alike.
  void addPumpSpeed() {
    QByteArray bytes = file.original();
    const QByteArray before = R"({"name": "Batch.Comment")";
    ASSERT_NE(bytes.indexOf(before), -1);
    bytes.replace(before, R"({"name": "Pump.Speed", "dataType": "Float64", "groups": ["Logging"],
     "properties": {"Logging:LogData": true, "Logging:LogEvents": true,
                    "Logging:ValueRes": 0.1, "Logging:Deadband": 0.05}},
    {"name": "Batch.Comment")");
    file.replace(bytes);
  }

  // Each row of the user's changes as "variable | property | stored | to be written".
  static QStringList userRows(PreviewDialog& dialog) {
    QStringList rows;
    const QTreeWidgetItem* section = view(dialog).userSection();
    for (int index = 0; index < section->childCount(); ++index) {
      const QTreeWidgetItem* row = section->child(index);
      rows << QStringList{row->text(0), row->text(1), row->text(2), row->text(3)}.join(" | ");
    }
    return rows;
  }

  static QTreeWidgetItem* userRow(PreviewDialog& dialog, const QString& variable,
                                  const QString& property) {
    QTreeWidgetItem* section = view(dialog).userSection();
    for (int index = 0; index < section->childCount(); ++index) {
      QTreeWidgetItem* row = section->child(index);
      if (row->text(0) == variable && row->text(1) == property) {
        return row;
      }
    }
    return nullptr;
  }

  // A click on the part of the row in sight: a row may be wider than the view.
  static QPoint inSight(PreviewDialog& dialog, const QTreeWidgetItem* row) {
    ChangesView& changes = view(dialog);
    changes.scrollToItem(row);
    return changes.visualItemRect(row).intersected(changes.viewport()->rect()).center();
  }

  static void clickRow(PreviewDialog& dialog, const QTreeWidgetItem* row) {
    QTest::mouseClick(view(dialog).viewport(), Qt::LeftButton, Qt::NoModifier,
                      inSight(dialog, row));
  }

  static void stepDeadband(PreviewDialog& dialog, int steps) {
    for (int step = 0; step < steps; ++step) {
      QTest::keyClick(deadbandBox(dialog), Qt::Key_Up);
    }
    settle();
  }

  // The row's context menu, as a right click opens it; act on the menu it shows.
  static void openMenu(PreviewDialog& dialog, const QTreeWidgetItem* row,
                       const std::function<void(QMenu&)>& act, bool byKey = false) {
    bool shown = false;
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      shown = menu != nullptr;
      if (menu != nullptr) {
        act(*menu);
        menu->close();
      }
    });
    ChangesView& changes = view(dialog);
    if (byKey) {
      // The menu key opens the menu of the row that has the focus.
      changes.setFocus();
      changes.setCurrentItem(const_cast<QTreeWidgetItem*>(row));
      QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(), changes.mapToGlobal(QPoint()));
      QApplication::sendEvent(&changes, &event);
    } else {
      const QPoint at = inSight(dialog, row);
      QContextMenuEvent event(QContextMenuEvent::Mouse, at, changes.viewport()->mapToGlobal(at));
      QApplication::sendEvent(changes.viewport(), &event);
    }
    EXPECT_TRUE(shown) << "no context menu";
  }

  static QAction* revertAction(QMenu& menu) {
    for (QAction* action : menu.actions()) {
      if (action->text().remove('&') == QLatin1String("Revert this change")) {
        return action;
      }
    }
    return nullptr;
  }

  static void chooseRevert(QMenu& menu) {
    QAction* revert = revertAction(menu);
    ASSERT_NE(revert, nullptr);
    EXPECT_TRUE(revert->isEnabled());
    revert->trigger();
  }

  static void pressDelete(PreviewDialog& dialog, QTreeWidgetItem* row) {
    view(dialog).setFocus();
    view(dialog).setCurrentItem(row);
    QTest::keyClick(&view(dialog), Qt::Key_Delete);
    settle();
  }
};

const char* const kDeadbandRow = "Tank.Level | Value Deadband | 5.00 % | 7.00 %";

// Back on a variable left with changes, its page is made again from what the
// earlier one wrote: the rows stay in the page's terms, the stored value as
// the editor showed it, before any editor of the new page is touched, and a
// row clicked from elsewhere brings that page back with the focus in the editor.
TEST_F(ChangeRowsTest, APageMadeAgainKeepsThePagesTermsAndItsRowsLeadToTheEditor) {
  auto dialog = openActive();
  stepDeadband(*dialog, 2);
  ASSERT_EQ(userRows(*dialog), QStringList{kDeadbandRow});

  selectVariable(*dialog, "Batch.Comment");
  selectVariable(*dialog, "Tank.Level");
  EXPECT_EQ(userRows(*dialog), QStringList{kDeadbandRow});
  QTreeWidgetItem* row = view(*dialog).userSection()->child(0);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->toolTip(1), "Logging:Deadband: 0.05 → 0.07");

  selectVariable(*dialog, "Batch.Comment");
  dialog->findChild<QListView*>(QStringLiteral("variables"))->setFocus();
  clickRow(*dialog, view(*dialog).userSection()->child(0));
  EXPECT_EQ(dialog->windowTitle(), "Properties of Tank.Level");
  EXPECT_EQ(focused(), deadbandBox(*dialog));
  EXPECT_EQ(userRows(*dialog), QStringList{kDeadbandRow});
}

// What one variable's page taught holds for every variable of its data type:
// Restore Defaults on another one, no editor touched there, is told in the
// page's terms where the editor was learnt, and as written where it was not.
TEST_F(ChangeRowsTest, AnEditorLearntOnOneVariableTellsTheChangesOfAnotherOfItsType) {
  addPumpSpeed();
  auto dialog = openActive();
  stepDeadband(*dialog, 1);
  selectVariable(*dialog, "Pump.Speed");
  press(*dialog, QDialogButtonBox::RestoreDefaults);
  settle();
  EXPECT_EQ(userRows(*dialog), (QStringList{"Tank.Level | Value Deadband | 5.00 % | 6.00 %",
                                            "Pump.Speed | Value Deadband | 5.00 % | 1.00 %",
                                            "Pump.Speed | Logging:ValueRes | 0.1 | 0.01"}));

  selectVariable(*dialog, "Batch.Comment");
  dialog->findChild<QListView*>(QStringLiteral("variables"))->setFocus();
  clickRow(*dialog, userRow(*dialog, "Pump.Speed", "Value Deadband"));
  EXPECT_EQ(dialog->windowTitle(), "Properties of Pump.Speed");
  EXPECT_EQ(focused(), deadbandBox(*dialog));
}

// A refused save makes the page on show again from the file as it is now:
// its rows keep the page's terms as well.
TEST_F(ChangeRowsTest, APageMadeAgainAfterARefusedSaveKeepsThePagesTerms) {
  auto dialog = openActive();
  stepDeadband(*dialog, 2);
  QByteArray theirs = file.original();
  theirs.replace(R"("Logging:LogFormat": "Binary")", R"("Logging:LogFormat": "Text")");
  ASSERT_TRUE(writeFile(file.path(), theirs));
  press(*dialog, QDialogButtonBox::Apply);
  ASSERT_TRUE(dialog->statusText().contains("changed since the preview read it"))
      << dialog->statusText().toStdString();
  EXPECT_EQ(userRows(*dialog), QStringList{kDeadbandRow});
}

// A row of a change with no editor known still shows its variable.
TEST_F(ChangeRowsTest, ARowOfNoKnownEditorShowsItsVariable) {
  auto dialog = openActive();
  chooseType(*dialog, "Structure");
  settle();
  selectVariable(*dialog, "Batch.Comment");
  QTreeWidgetItem* row = userRow(*dialog, "Tank.Level", "data type");
  ASSERT_NE(row, nullptr) << userRows(*dialog).join('\n').toStdString();
  clickRow(*dialog, row);
  EXPECT_EQ(dialog->windowTitle(), "Properties of Tank.Level");
}

// One change taken back from its row on the page on show, by each way of
// asking: the other changes stay, and the page shows the stored value again.
struct RevertCase {
  const char* name;
  std::function<void(ChangeRowsTest&, PreviewDialog&, QTreeWidgetItem*)> revert;
};

void PrintTo(const RevertCase& row, std::ostream* out) { *out << row.name; }

class RevertTest : public ChangeRowsTest, public ::testing::WithParamInterface<RevertCase> {};

TEST_P(RevertTest, OneChangeOfThePageOnShowIsTakenBackAndThePageFollows) {
  auto dialog = openActive();
  stepDeadband(*dialog, 2);
  tick(eventsBox(*dialog));
  settle();
  ASSERT_EQ(dialog->pendingChanges().size(), 2u);

  GetParam().revert(*this, *dialog, userRow(*dialog, "Tank.Level", "Value Deadband"));
  settle();
  EXPECT_EQ(lines(dialog->pendingChanges()),
            QStringList{"Tank.Level: Logging:LogEvents true -> false"});
  EXPECT_EQ(deadbandBox(*dialog)->text(), "5.00 %");
  EXPECT_FALSE(eventsBox(*dialog)->isChecked());
  EXPECT_EQ(userRows(*dialog), QStringList{"Tank.Level | Log Alarms & Events | on | off"});

  // Its only change taken back, the variable is no longer pending.
  GetParam().revert(*this, *dialog, userRow(*dialog, "Tank.Level", "Log Alarms & Events"));
  settle();
  EXPECT_TRUE(dialog->pendingChanges().empty())
      << lines(dialog->pendingChanges()).join('\n').toStdString();
  EXPECT_TRUE(eventsBox(*dialog)->isChecked());
  EXPECT_FALSE(applyEnabled(*dialog));
  EXPECT_EQ(listed(*dialog, 0), "Tank.Level");
  press(*dialog, QDialogButtonBox::Ok);
  EXPECT_EQ(file.current(), file.original());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RevertTest,
    ::testing::Values(RevertCase{"DeleteKey",
                                 [](ChangeRowsTest&, PreviewDialog& dialog, QTreeWidgetItem* row) {
                                   ASSERT_NE(row, nullptr);
                                   ChangeRowsTest::pressDelete(dialog, row);
                                 }},
                      RevertCase{"ContextMenu",
                                 [](ChangeRowsTest&, PreviewDialog& dialog, QTreeWidgetItem* row) {
                                   ASSERT_NE(row, nullptr);
                                   ChangeRowsTest::openMenu(dialog, row,
                                                            ChangeRowsTest::chooseRevert);
                                 }},
                      RevertCase{"MenuKey",
                                 [](ChangeRowsTest&, PreviewDialog& dialog, QTreeWidgetItem* row) {
                                   ASSERT_NE(row, nullptr);
                                   ChangeRowsTest::openMenu(dialog, row,
                                                            ChangeRowsTest::chooseRevert, true);
                                 }}),
    [](const ::testing::TestParamInfo<RevertCase>& info) { return std::string(info.param.name); });

// The data type and the group are taken back the same way, the page and the
// variable's settings beside it following.
TEST_F(ChangeRowsTest, TheDataTypeAndTheGroupAreTakenBackToo) {
  auto dialog = openActive();
  tick(eventsBox(*dialog));
  chooseType(*dialog, "Structure");
  settle();
  pressDelete(*dialog, userRow(*dialog, "Tank.Level", "data type"));
  EXPECT_EQ(lines(dialog->pendingChanges()),
            QStringList{"Tank.Level: Logging:LogEvents true -> false"});
  EXPECT_EQ(dialog->findChild<QComboBox*>(QStringLiteral("dataType"))->currentText(), "Float64");
  EXPECT_EQ(paneOnShow(*dialog), zu::testing::kAnalog);
  EXPECT_FALSE(eventsBox(*dialog)->isChecked());

  auto* keep = dialog->findChild<QCheckBox*>(QStringLiteral("groupEnabled"));
  tick(keep);
  settle();
  ASSERT_FALSE(keep->isChecked());
  pressDelete(*dialog, userRow(*dialog, "Tank.Level", "group"));
  EXPECT_TRUE(keep->isChecked());
  EXPECT_EQ(lines(dialog->pendingChanges()),
            QStringList{"Tank.Level: Logging:LogEvents true -> false"});
}

// Another variable's change is taken back from its row without its page: its
// pending change loses just that, and its page shows the stored value when
// shown again.
TEST_F(ChangeRowsTest, AChangeOfAVariableNotOnShowIsTakenBackWithoutItsPage) {
  auto dialog = openActive();
  stepDeadband(*dialog, 2);
  tick(eventsBox(*dialog));
  settle();
  selectVariable(*dialog, "Batch.Comment");
  ASSERT_EQ(listed(*dialog, 0), "Tank.Level *");

  openMenu(*dialog, userRow(*dialog, "Tank.Level", "Log Alarms & Events"), chooseRevert);
  settle();
  EXPECT_EQ(lines(dialog->pendingChanges()),
            QStringList{"Tank.Level: Logging:Deadband 0.05 -> 0.07"});
  EXPECT_EQ(userRows(*dialog), QStringList{kDeadbandRow})
      << userRows(*dialog).join('\n').toStdString();
  EXPECT_EQ(dialog->windowTitle(), "Properties of Batch.Comment");

  pressDelete(*dialog, userRow(*dialog, "Tank.Level", "Value Deadband"));
  EXPECT_TRUE(dialog->pendingChanges().empty());
  EXPECT_EQ(listed(*dialog, 0), "Tank.Level");
  EXPECT_FALSE(applyEnabled(*dialog));

  selectVariable(*dialog, "Tank.Level");
  EXPECT_EQ(deadbandBox(*dialog)->text(), "5.00 %");
  EXPECT_TRUE(eventsBox(*dialog)->isChecked());
  EXPECT_TRUE(dialog->pendingChanges().empty());
}

// The Logging group's values go with it: a value of a variable without the
// group is not taken back alone, and the group taken back brings them back,
// on a variable not on show as on the page on show.
TEST_F(ChangeRowsTest, TheGroupsValuesAreTakenBackOnlyWithTheGroup) {
  auto dialog = openActive();
  tick(dialog->findChild<QCheckBox*>(QStringLiteral("groupEnabled")));
  settle();
  const QStringList removed = lines(dialog->pendingChanges());
  ASSERT_EQ(removed.size(), 5) << removed.join('\n').toStdString();

  // No editor of the page was touched: the row tells the property as written.
  QTreeWidgetItem* deadband = userRow(*dialog, "Tank.Level", "Logging:Deadband");
  ASSERT_NE(deadband, nullptr);
  pressDelete(*dialog, deadband);
  EXPECT_EQ(lines(dialog->pendingChanges()), removed);
  EXPECT_TRUE(dialog->statusText().contains("goes with the Logging group"))
      << dialog->statusText().toStdString();

  selectVariable(*dialog, "Batch.Comment");
  pressDelete(*dialog, userRow(*dialog, "Tank.Level", "group"));
  EXPECT_TRUE(dialog->pendingChanges().empty())
      << lines(dialog->pendingChanges()).join('\n').toStdString();
  EXPECT_EQ(view(*dialog).userSection()->childCount(), 0);
  EXPECT_EQ(listed(*dialog, 0), "Tank.Level");

  selectVariable(*dialog, "Tank.Level");
  EXPECT_TRUE(dialog->findChild<QCheckBox*>(QStringLiteral("groupEnabled"))->isChecked());
  EXPECT_EQ(deadbandBox(*dialog)->text(), "5.00 %");
  EXPECT_TRUE(dialog->pendingChanges().empty());
  press(*dialog, QDialogButtonBox::Ok);
  EXPECT_EQ(file.current(), file.original());
}

// The page's own changes at load come back with every load: their rows offer
// no revert.
TEST_F(ChangeRowsTest, ThePagesOwnChangesOfferNoRevert) {
  storeDeadband("0.7");
  auto dialog = openActive();
  QTreeWidgetItem* own = view(*dialog).pageSection()->child(0);
  ASSERT_NE(own, nullptr);
  openMenu(*dialog, own, [](QMenu& menu) {
    QAction* revert = revertAction(menu);
    ASSERT_NE(revert, nullptr);
    EXPECT_FALSE(revert->isEnabled());
  });
  view(*dialog).setFocus();
  view(*dialog).setCurrentItem(own);
  QTest::keyClick(&view(*dialog), Qt::Key_Delete);
  settle();
  EXPECT_EQ(lines(dialog->pendingChanges()),
            QStringList{"Tank.Level: Logging:Deadband 0.7 -> 0.7000000000000001"});
}

}  // namespace
