// What a person does with the dialog's keyboard, wheel and type selector,
// and what a screen reader hears.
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
using zu::testing::spinBoxModule;
using zu::testing::TaskAllocatorProbe;
using zu::testing::VariablesFile;
using zu::testing::VariablesFixture;

using zu::testing::ChangesTest;
using zu::testing::kAnalog;
using zu::testing::kString;
using zu::testing::PreviewDialogTest;

// What a person does with the keyboard, the wheel and the type selector, and
// what a screen reader hears.
class UserPathsTest : public ChangesTest {
 protected:
  static QComboBox* selector(PreviewDialog& dialog) {
    return dialog.findChild<QComboBox*>(QStringLiteral("dataType"));
  }

  static QPushButton* button(PreviewDialog& dialog, QDialogButtonBox::StandardButton which) {
    return dialog.findChild<QDialogButtonBox*>()->button(which);
  }

  // One notch of a mouse wheel over the widget's middle; down moves a combo
  // to its next entry and a spin box one step down.
  static void wheel(QWidget* widget, bool down) {
    const QPoint at(widget->width() / 2, widget->height() / 2);
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, down ? -120 : 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
  }

  static void tab() {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCoreApplication::processEvents();
  }
};

enum class SelectorPath { kArrowKeys, kWheel, kPopup };

struct TypeTripCase {
  SelectorPath path;
  const char* name;
};

void PrintTo(const TypeTripCase& row, std::ostream* out) { *out << row.name; }

class TypeTripTest : public UserPathsTest, public ::testing::WithParamInterface<TypeTripCase> {
 protected:
  // Three entries down the selector and three back up, one at a time.
  void tripDownAndBack(PreviewDialog& dialog) {
    QComboBox* types = selector(dialog);
    types->setFocus();
    const int start = types->currentIndex();
    const int steps[] = {1, 1, 1, -1, -1, -1};
    int at = start;
    for (int step : steps) {
      at += step;
      switch (GetParam().path) {
        case SelectorPath::kArrowKeys:
          QTest::keyClick(types, step > 0 ? Qt::Key_Down : Qt::Key_Up);
          break;
        case SelectorPath::kWheel:
          wheel(types, step > 0);
          break;
        case SelectorPath::kPopup:
          chooseType(dialog, types->itemText(at));
          break;
      }
      settle();
      ASSERT_EQ(types->currentIndex(), at);
    }
  }
};

// The user's edits survive every change of type and back, and the variable
// gets nothing of the types it passed through.
TEST_P(TypeTripTest, EditsSurviveATripThroughOtherTypesAndNothingOfThemIsWritten) {
  auto dialog = openActive();
  QTest::keyClick(deadbandBox(*dialog), Qt::Key_Up);
  tick(eventsBox(*dialog));
  settle();
  ASSERT_EQ(deadbandBox(*dialog)->text(), "6.00 %");

  tripDownAndBack(*dialog);

  EXPECT_EQ(paneOnShow(*dialog), kAnalog);
  ASSERT_NE(deadbandBox(*dialog), nullptr);
  EXPECT_EQ(deadbandBox(*dialog)->text(), "6.00 %");
  EXPECT_FALSE(eventsBox(*dialog)->isChecked());
  EXPECT_EQ(lines(dialog->pendingChanges()),
            (QStringList{"Tank.Level: Logging:Deadband 0.05 -> 0.06",
                         "Tank.Level: Logging:LogEvents true -> false"}));
  press(*dialog, QDialogButtonBox::Ok);
  const QJsonObject properties = savedProperties("Tank.Level");
  EXPECT_FALSE(properties.contains("Logging:LogFormat"));
  EXPECT_DOUBLE_EQ(properties.value("Logging:Deadband").toDouble(), 0.06);
  EXPECT_EQ(properties.value("Logging:LogEvents"), QJsonValue(false));
}

INSTANTIATE_TEST_SUITE_P(Paths, TypeTripTest,
                         ::testing::Values(TypeTripCase{SelectorPath::kArrowKeys, "ArrowKeys"},
                                           TypeTripCase{SelectorPath::kWheel, "Wheel"},
                                           TypeTripCase{SelectorPath::kPopup, "Popup"}),
                         [](const ::testing::TestParamInfo<TypeTripCase>& info) {
                           return std::string(info.param.name);
                         });

// Between the two typed panes the pane follows the type as well, and Apply
// writes what the new pane edits.
struct TypedSwitchCase {
  const char* variable;
  const char* newType;
  const char* pane;
  const char* written;
  const char* absent;
};

void PrintTo(const TypedSwitchCase& row, std::ostream* out) {
  *out << row.variable << " to " << row.newType;
}

class TypedSwitchTest : public UserPathsTest,
                        public ::testing::WithParamInterface<TypedSwitchCase> {};

TEST_P(TypedSwitchTest, PaneMatchesTheNewTypeAndApplyWritesItsProperty) {
  const TypedSwitchCase& row = GetParam();
  auto dialog = open();
  selectVariable(*dialog, row.variable);
  chooseType(*dialog, row.newType);
  settle();
  EXPECT_EQ(paneOnShow(*dialog), row.pane);
  EXPECT_TRUE(lines(dialog->pendingChanges()).join('\n').contains(row.written))
      << lines(dialog->pendingChanges()).join('\n').toStdString();
  press(*dialog, QDialogButtonBox::Apply);
  const QJsonObject properties = savedProperties(row.variable);
  EXPECT_TRUE(properties.contains(row.written)) << QJsonDocument(properties).toJson().data();
  EXPECT_FALSE(properties.contains(row.absent)) << QJsonDocument(properties).toJson().data();
}

INSTANTIATE_TEST_SUITE_P(Types, TypedSwitchTest,
                         ::testing::Values(TypedSwitchCase{"Tank.Level", "String", kString,
                                                           "Logging:LogFormat", "Logging:Foo"},
                                           TypedSwitchCase{"Batch.Comment", "Float64", kAnalog,
                                                           "Logging:Deadband", "Logging:Foo"}),
                         [](const ::testing::TestParamInfo<TypedSwitchCase>& info) {
                           std::string name =
                               std::string(info.param.variable) + "_to_" + info.param.newType;
                           std::replace(name.begin(), name.end(), '.', '_');
                           return name;
                         });

// A wheel turned over a combo or spin box the user has not focused scrolls
// past it; once focused, the wheel changes it.
struct WheelCase {
  const char* name;
  std::function<QWidget*(PreviewDialog&)> widget;
  std::function<QString(QWidget*)> shown;
};

void PrintTo(const WheelCase& row, std::ostream* out) { *out << row.name; }

class WheelTest : public UserPathsTest, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(WheelTest, WheelChangesOnlyAFocusedEditor) {
  auto dialog = openActive();
  QWidget* target = GetParam().widget(*dialog);
  ASSERT_NE(target, nullptr);
  dialog->findChild<QListView*>(QStringLiteral("variables"))->setFocus();
  const QString before = GetParam().shown(target);
  wheel(target, true);
  settle();
  EXPECT_EQ(GetParam().shown(target), before);
  EXPECT_TRUE(dialog->pendingChanges().empty());

  target->setFocus();
  wheel(target, true);
  settle();
  EXPECT_NE(GetParam().shown(target), before);
}

QString comboText(QWidget* widget) { return qobject_cast<QComboBox*>(widget)->currentText(); }

QString spinText(QWidget* widget) { return qobject_cast<QAbstractSpinBox*>(widget)->text(); }

INSTANTIATE_TEST_SUITE_P(
    Editors, WheelTest,
    ::testing::Values(WheelCase{"DataTypeSelector",
                                [](PreviewDialog& dialog) -> QWidget* {
                                  return dialog.findChild<QComboBox*>(QStringLiteral("dataType"));
                                },
                                comboText},
                      WheelCase{"PagesDeadband",
                                [](PreviewDialog& dialog) -> QWidget* {
                                  QDoubleSpinBox* box = nullptr;
                                  for (QDoubleSpinBox* each :
                                       dialog.findChildren<QDoubleSpinBox*>()) {
                                    if (each->suffix() == QLatin1String(" %")) {
                                      box = each;
                                    }
                                  }
                                  return box;
                                },
                                spinText}),
    [](const ::testing::TestParamInfo<WheelCase>& info) { return std::string(info.param.name); });

// Without the group the page saves nothing, so it takes no edits either: it is
// disabled while "Keep the Logging group" is off, for that variable only.
TEST_F(UserPathsTest, PageIsDisabledWhileTheGroupIsNotKept) {
  auto dialog = openActive();
  auto* keep = dialog->findChild<QCheckBox*>(QStringLiteral("groupEnabled"));
  tick(keep);
  settle();
  EXPECT_FALSE(deadbandBox(*dialog)->isEnabled());
  EXPECT_FALSE(eventsBox(*dialog)->isEnabled());
  QTest::keyClick(deadbandBox(*dialog), Qt::Key_Up);
  EXPECT_EQ(deadbandBox(*dialog)->text(), "5.00 %");

  selectVariable(*dialog, "Batch.Comment");
  EXPECT_TRUE(eventsBox(*dialog)->isEnabled());
  selectVariable(*dialog, "Tank.Level");
  EXPECT_FALSE(deadbandBox(*dialog)->isEnabled());

  tick(keep);
  settle();
  EXPECT_TRUE(deadbandBox(*dialog)->isEnabled());
  QTest::keyClick(deadbandBox(*dialog), Qt::Key_Up);
  settle();
  EXPECT_EQ(lines(dialog->pendingChanges()),
            QStringList{"Tank.Level: Logging:Deadband 0.05 -> 0.06"});
  EXPECT_TRUE(button(*dialog, QDialogButtonBox::Apply)->isEnabled());
}

// From the Changes view Tab visits every enabled button in the order they
// stand on screen, then the column of the filter and the list of variables
// from the top, then the variable's data type.
class TabToButtonsTest : public UserPathsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TabToButtonsTest, TabVisitsTheEnabledButtonsInScreenOrder) {
  const bool changePending = GetParam();
  auto dialog = openActive();
  if (changePending) {
    tick(eventsBox(*dialog));
    settle();
  }
  ASSERT_EQ(button(*dialog, QDialogButtonBox::Apply)->isEnabled(), changePending);
  std::vector<QWidget*> onScreen;
  for (QAbstractButton* each : dialog->findChild<QDialogButtonBox*>()->buttons()) {
    if (each->isEnabled()) {
      onScreen.push_back(each);
    }
  }
  std::sort(onScreen.begin(), onScreen.end(),
            [](QWidget* a, QWidget* b) { return a->x() < b->x(); });

  // After the buttons, the column above the list top to bottom, then the
  // variable's own settings beside it.
  std::vector<QWidget*> expected = onScreen;
  expected.push_back(dialog->findChild<QLineEdit*>(QStringLiteral("variableFilter")));
  expected.push_back(dialog->findChild<QCheckBox*>(QStringLiteral("pendingOnly")));
  expected.push_back(dialog->findChild<QCheckBox*>(QStringLiteral("markDefaults")));
  expected.push_back(dialog->findChild<QListView*>(QStringLiteral("variables")));
  expected.push_back(dialog->findChild<QComboBox*>(QStringLiteral("dataType")));

  dialog->findChild<ChangesView*>()->setFocus();
  std::vector<QWidget*> visited;
  for (int step = 0; step < 20 && visited.size() < expected.size(); ++step) {
    tab();
    visited.push_back(focused());
  }
  std::vector<std::string> names;
  for (QWidget* each : visited) {
    auto* pushButton = qobject_cast<QPushButton*>(each);
    names.push_back(pushButton != nullptr ? pushButton->text().toStdString()
                                          : each->metaObject()->className());
  }
  EXPECT_EQ(visited, expected) << ::testing::PrintToString(names);
}

INSTANTIATE_TEST_SUITE_P(States, TabToButtonsTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "ChangePending" : "NothingPending");
                         });

// Apply from the keyboard leaves the focus on OK, so the next Enter closes the
// dialog rather than open the help, and the status line keeps its word.
TEST_F(UserPathsTest, AfterApplyTheFocusIsOnOkAndEnterClosesTheDialog) {
  auto dialog = openActive();
  tick(eventsBox(*dialog));
  settle();
  QPushButton* applyButton = button(*dialog, QDialogButtonBox::Apply);
  applyButton->setFocus();
  QTest::keyClick(applyButton, Qt::Key_Space);
  settle();
  EXPECT_EQ(focused(), button(*dialog, QDialogButtonBox::Ok));
  EXPECT_TRUE(dialog->statusText().startsWith("Saved to")) << dialog->statusText().toStdString();

  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_TRUE(dialog->helpViewer().requests().empty());
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(savedProperties("Tank.Level").value("Logging:LogEvents"), QJsonValue(false));
}

// Reset is offered only for what the user would see go back: not for a
// change the page makes on its own at load.
TEST_F(UserPathsTest, ResetIsEnabledOnlyByTheUsersOwnChanges) {
  storeDeadband("0.7");
  auto dialog = open();
  settle();
  ASSERT_EQ(dialog->pendingChanges().size(), 1u);
  QPushButton* reset = button(*dialog, QDialogButtonBox::Reset);
  EXPECT_FALSE(reset->isEnabled());
  tick(eventsBox(*dialog));
  settle();
  EXPECT_TRUE(reset->isEnabled());
  press(*dialog, QDialogButtonBox::Reset);
  settle();
  EXPECT_FALSE(reset->isEnabled());
}

// The dialog opens no larger than the screen leaves room for (offscreen, a
// screen smaller than the dialog's wish).
TEST_F(UserPathsTest, FirstSizeFitsTheScreensAvailableArea) {
  auto dialog = open();
  const QRect available = dialog->screen()->availableGeometry();
  EXPECT_LE(dialog->frameGeometry().width(), available.width());
  EXPECT_LE(dialog->frameGeometry().height(), available.height());
  for (QAbstractButton* each : dialog->findChild<QDialogButtonBox*>()->buttons()) {
    const QRect onScreen(each->mapToGlobal(QPoint(0, 0)), each->size());
    EXPECT_TRUE(available.contains(onScreen)) << each->text().toStdString();
  }
}

// Restore Defaults shows what a new page loaded from no values shows, and OK
// writes exactly that.
TEST_F(UserPathsTest, RestoreDefaultsShowsWhatANewPageShows) {
  auto dialog = open();
  selectVariable(*dialog, "Batch.Comment");
  auto* format = page(*dialog)->findChild<QComboBox*>();
  ASSERT_EQ(format->currentText(), "Binary");
  press(*dialog, QDialogButtonBox::RestoreDefaults);
  settle();
  EXPECT_EQ(format->currentText(), "Text");
  press(*dialog, QDialogButtonBox::Ok);
  EXPECT_EQ(savedProperties("Batch.Comment").value("Logging:LogFormat"), QJsonValue("Text"));
}

// Cancel with a change pending asks with Save, Discard and Cancel, Cancel the
// default; Save writes the change and closes the dialog.
TEST_F(UserPathsTest, CancelsQuestionOffersSaveDiscardAndCancelAndSaveWrites) {
  auto dialog = open();
  tick(eventsBox(*dialog));
  settle();
  QMessageBox::StandardButtons offered;
  QAbstractButton* defaultButton = nullptr;
  QAbstractButton* cancelButton = nullptr;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    offered = box->standardButtons();
    defaultButton = box->defaultButton();
    cancelButton = box->button(QMessageBox::Cancel);
    if (QAbstractButton* save = box->button(QMessageBox::Save)) {
      save->click();
    } else {
      box->reject();
    }
  });
  press(*dialog, QDialogButtonBox::Cancel);
  EXPECT_EQ(offered, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
  EXPECT_EQ(defaultButton, cancelButton);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(savedProperties("Tank.Level").value("Logging:LogEvents"), QJsonValue(false));
}

// What a screen reader hears of an editor: its name, or else the label that
// labels it.
QString heardName(QWidget* widget) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
  if (accessible == nullptr) {
    return QString();
  }
  const auto labels = accessible->relations(QAccessible::Label);
  if (!labels.isEmpty()) {
    return labels.first().first->text(QAccessible::Name);
  }
  return accessible->text(QAccessible::Name);
}

struct HeardCase {
  const char* variable;
  const char* editorClass;
  int place;  // among the page's editors of that class
  const char* heard;
};

void PrintTo(const HeardCase& row, std::ostream* out) {
  *out << row.variable << " " << row.editorClass << " " << row.place;
}

class HeardNameTest : public UserPathsTest, public ::testing::WithParamInterface<HeardCase> {};

TEST_P(HeardNameTest, EachEditorOfThePageIsHeardByItsCaption) {
  const HeardCase& row = GetParam();
  auto dialog = open();
  selectVariable(*dialog, row.variable);
  std::vector<QWidget*> editors;
  for (QWidget* widget : page(*dialog)->findChildren<QWidget*>()) {
    if (widget->inherits(row.editorClass)) {
      editors.push_back(widget);
    }
  }
  ASSERT_GT(editors.size(), static_cast<std::size_t>(row.place));
  std::sort(editors.begin(), editors.end(), [](QWidget* a, QWidget* b) {
    return a->mapTo(a->window(), QPoint()).y() < b->mapTo(b->window(), QPoint()).y();
  });
  EXPECT_EQ(heardName(editors[static_cast<std::size_t>(row.place)]), row.heard);
}

INSTANTIATE_TEST_SUITE_P(
    Editors, HeardNameTest,
    ::testing::Values(HeardCase{"Tank.Level", "QDoubleSpinBox", 0, "Value Resolution"},
                      HeardCase{"Tank.Level", "QDoubleSpinBox", 1, "Value Deadband"},
                      HeardCase{"Batch.Comment", "QComboBox", 0, "Logging Format"}),
    [](const ::testing::TestParamInfo<HeardCase>& info) {
      std::string name = std::string(info.param.variable) + "_" + info.param.heard;
      std::replace_if(
          name.begin(), name.end(), [](char c) { return c == '.' || c == ' '; }, '_');
      return name;
    });

TEST_F(UserPathsTest, TheVariableListAndTheChangesViewHaveNames) {
  auto dialog = open();
  EXPECT_EQ(heardName(dialog->findChild<QListView*>(QStringLiteral("variables"))), "Variables");
  EXPECT_EQ(heardName(dialog->findChild<ChangesView*>()), "Changes");
}

// The preview's own controls are reached with Alt and a letter, and F1 asks
// the page for its help wherever the focus is.
struct KeyCase {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  std::function<bool(PreviewDialog&)> done;
};

void PrintTo(const KeyCase& row, std::ostream* out) { *out << row.name; }

class KeyTest : public UserPathsTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTest, KeyReachesItsControl) {
  auto dialog = openActive();
  tick(eventsBox(*dialog));
  settle();
  dialog->findChild<QListView*>(QStringLiteral("variables"))->setFocus();
  QTest::keyClick(QApplication::focusWidget(), GetParam().key, GetParam().modifiers);
  // A mnemonic clicks its button the way a mouse would, after a short show of it pressed.
  EXPECT_TRUE(QTest::qWaitFor([&] { return GetParam().done(*dialog); }, 5000));
}

bool focusIsOn(PreviewDialog& dialog, const QString& name) {
  QWidget* widget = QApplication::focusWidget();
  return widget != nullptr && (widget->objectName() == name ||
                               widget->parentWidget() == dialog.findChild<QWidget*>(name));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTest,
    ::testing::Values(
        KeyCase{"AltD_DataType", Qt::Key_D, Qt::AltModifier,
                [](PreviewDialog& dialog) { return focusIsOn(dialog, "dataType"); }},
        KeyCase{"AltK_KeepTheGroup", Qt::Key_K, Qt::AltModifier,
                [](PreviewDialog& dialog) {
                  return !dialog.findChild<QCheckBox*>(QStringLiteral("groupEnabled"))->isChecked();
                }},
        KeyCase{"AltA_Apply", Qt::Key_A, Qt::AltModifier,
                [](PreviewDialog& dialog) { return dialog.statusText().startsWith("Saved to"); }},
        KeyCase{"AltR_Reset", Qt::Key_R, Qt::AltModifier,
                [](PreviewDialog& dialog) { return dialog.pendingChanges().empty(); }},
        KeyCase{"AltF_RestoreDefaults", Qt::Key_F, Qt::AltModifier,
                [](PreviewDialog& dialog) { return dialog.pendingChanges().size() == 2; }},
        KeyCase{"AltH_Help", Qt::Key_H, Qt::AltModifier,
                [](PreviewDialog& dialog) { return dialog.helpViewer().requests().size() == 1; }},
        KeyCase{"F1_Help", Qt::Key_F1, Qt::NoModifier,
                [](PreviewDialog& dialog) { return dialog.helpViewer().requests().size() == 1; }}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// The Changes view in the page's terms: the caption of the editor that
// writes the property, the values as it shows them, rows in the page's order,
// and a click on a row takes the focus to its editor.
TEST_F(UserPathsTest, ChangesAreToldInThePagesTermsAndLeadToTheirEditors) {
  auto dialog = openActive();
  QDoubleSpinBox* deadband = deadbandBox(*dialog);
  QTest::keyClick(deadband, Qt::Key_Up);
  QTest::keyClick(deadband, Qt::Key_Up);
  settle();
  tick(eventsBox(*dialog));
  settle();
  const QTreeWidgetItem* section = view(*dialog).userSection();
  ASSERT_EQ(section->childCount(), 2);
  const auto texts = [](const QTreeWidgetItem* row) {
    return QStringList({row->text(1), row->text(2), row->text(3)});
  };
  EXPECT_EQ(texts(section->child(0)), QStringList({"Log Alarms & Events", "on", "off"}));
  EXPECT_EQ(texts(section->child(1)), QStringList({"Value Deadband", "5.00 %", "7.00 %"}));
  EXPECT_EQ(section->child(1)->toolTip(2), "Logging:Deadband: 0.05 → 0.07");

  dialog->findChild<QListView*>(QStringLiteral("variables"))->setFocus();
  ChangesView& changes = view(*dialog);
  // A row may be wider than the view: the click lands on the part in sight.
  const auto inSight = [&changes](const QTreeWidgetItem* row) {
    return changes.visualItemRect(row).intersected(changes.viewport()->rect()).center();
  };
  QTest::mouseClick(changes.viewport(), Qt::LeftButton, Qt::NoModifier, inSight(section->child(1)));
  EXPECT_EQ(focused(), deadband);

  // From another variable's page, the row brings its page back first.
  selectVariable(*dialog, "Batch.Comment");
  QTest::mouseClick(changes.viewport(), Qt::LeftButton, Qt::NoModifier, inSight(section->child(0)));
  EXPECT_EQ(dialog->windowTitle(), "Properties of Tank.Level");
  EXPECT_EQ(focused(), eventsBox(*dialog));
}

// An editor whose value a save would write over the stored one is marked, and
// loses the mark, its palette as before, once its value is the stored one again.
TEST_F(UserPathsTest, AnEditorIsMarkedWhileItsValueDiffersFromTheStoredOne) {
  auto dialog = openActive();
  QDoubleSpinBox* deadband = deadbandBox(*dialog);
  const QPalette own = deadband->palette();
  QTest::keyClick(deadband, Qt::Key_Up);
  settle();
  EXPECT_TRUE(zu::preview::EditorMarks::isMarked(deadband));
  EXPECT_NE(deadband->palette(), own);
  EXPECT_FALSE(zu::preview::EditorMarks::isMarked(eventsBox(*dialog)));
  EXPECT_TRUE(deadband->toolTip().contains("5.00 %")) << deadband->toolTip().toStdString();
  QTest::keyClick(deadband, Qt::Key_Down);
  settle();
  EXPECT_FALSE(zu::preview::EditorMarks::isMarked(deadband));
  EXPECT_EQ(deadband->palette(), own);
}

// The same for a page of other widget classes and another layout.
TEST_F(UserPathsTest, APageOfOtherWidgetsIsToldAndMarkedInItsTermsToo) {
  auto dialog = open(false, spinBoxModule());
  QSpinBox* count = page(*dialog)->findChild<QSpinBox*>();
  ASSERT_NE(count, nullptr);
  QTest::keyClick(count, Qt::Key_Up);
  settle();
  EXPECT_TRUE(zu::preview::EditorMarks::isMarked(count));
  const QTreeWidgetItem* section = view(*dialog).userSection();
  ASSERT_EQ(section->childCount(), 1);
  EXPECT_EQ(QStringList({section->child(0)->text(1), section->child(0)->text(3)}),
            QStringList({"Count", "4"}));
}

// The list marks a variable with changes pending by a leading icon as well,
// which stays in sight where a narrow list elides the end of the name.
TEST_F(UserPathsTest, PendingMarkIsALeadingIconThatSurvivesEliding) {
  auto dialog = open();
  auto* list = dialog->findChild<QListView*>(QStringLiteral("variables"));
  const auto icon = [list](int row) {
    return list->model()->index(row, 0).data(Qt::DecorationRole).value<QIcon>();
  };
  const QIcon unmarked = icon(0);
  tick(eventsBox(*dialog));
  settle();
  const QIcon marked = icon(0);
  ASSERT_FALSE(marked.isNull());
  EXPECT_NE(marked.pixmap(16).toImage(), unmarked.pixmap(16).toImage());
  EXPECT_EQ(icon(1).pixmap(16).toImage(), unmarked.pixmap(16).toImage());
  // Unmarked rows keep the icon's room, so that a mark does not shift the name.
  EXPECT_EQ(list->visualRect(list->model()->index(0, 0)).height(),
            list->visualRect(list->model()->index(1, 0)).height());
}

}  // namespace
