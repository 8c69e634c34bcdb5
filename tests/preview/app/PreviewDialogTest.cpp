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
#include "preview/file/VariablesFile.h"
#include "preview/module/PageModule.h"
#include "preview/module/PageSlot.h"
#include "preview/services/PreviewContainer.h"
#include "tests/preview/app/DialogFixture.h"
#include "tests/preview/support/HeldLock.h"
#include "tests/preview/support/VariablesFixture.h"
#include "tests/support/TaskAllocatorProbe.h"

// Readable texts in the failures' messages.
void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

using zu::preview::ChangesView;
using zu::preview::PageModule;
using zu::preview::PreviewDialog;
using zu::preview::PropertyChange;
using zu::preview::VariablesDocument;
using zu::preview::VariablesFile;
using zu::testing::DialogFixture;
using zu::testing::HeldLock;
using zu::testing::module;
using zu::testing::spinBoxModule;
using zu::testing::TaskAllocatorProbe;
using zu::testing::theirVersion;
using zu::testing::VariablesFixture;
using zu::testing::writeFile;

const char* const kAnalog = "zu::variable::dialog::plugins::AnalogPane";
const char* const kString = "zu::variable::dialog::plugins::StringPane";
const char* const kCustom = "zu::variable::dialog::plugins::CustomPane";

class PreviewDialogTest : public DialogFixture {
 public:
  // The pages' containers alive in the process, on show or not.
  static int livePages() {
    int count = 0;
    for (QWidget* widget : QApplication::allWidgets()) {
      count += dynamic_cast<zu::preview::PreviewContainer*>(widget) != nullptr ? 1 : 0;
    }
    return count;
  }

  // The class of the one pane on show in the page.
  static std::string paneOnShow(PreviewDialog& dialog) {
    std::string shown;
    for (QWidget* widget : page(dialog)->findChildren<QWidget*>()) {
      const std::string name = widget->metaObject()->className();
      if ((name == kAnalog || name == kString || name == kCustom) && widget->isVisible()) {
        EXPECT_TRUE(shown.empty()) << "two panes on show: " << shown << ", " << name;
        shown = name;
      }
    }
    return shown;
  }

  static QDoubleSpinBox* deadbandBox(PreviewDialog& dialog) {
    for (QDoubleSpinBox* box : page(dialog)->findChildren<QDoubleSpinBox*>()) {
      if (box->suffix() == QLatin1String(" %")) {
        return box;
      }
    }
    return nullptr;
  }

  // As a choice from the selector's list does.
  static void chooseType(PreviewDialog& dialog, const QString& type) {
    auto* selector = dialog.findChild<QComboBox*>(QStringLiteral("dataType"));
    const int index = selector->findText(type);
    ASSERT_GE(index, 0) << type.toStdString();
    selector->setCurrentIndex(index);
    emit selector->activated(index);
  }

  static void selectVariable(PreviewDialog& dialog, const QString& name) {
    for (int index = 0; index < dialog.variableCount(); ++index) {
      if (dialog.variableName(index) == name) {
        dialog.selectVariable(index);
        return;
      }
    }
    FAIL() << "no variable " << name.toStdString();
  }

  QJsonObject savedProperties(const QString& name) const {
    return file.variable(name).value("properties").toObject();
  }

  QJsonObject originalVariable(const QString& name) const {
    return VariablesFixture::variableIn(QJsonDocument::fromJson(file.original()).object(), name);
  }
};

TEST_F(PreviewDialogTest, ClickedBoxAndTypedDeadbandAreWrittenByOk) {
  auto dialog = open();
  QCheckBox* events = checkBox(*dialog, QStringLiteral("Log Alarms && Events"));
  QDoubleSpinBox* deadband = deadbandBox(*dialog);
  ASSERT_NE(events, nullptr);
  ASSERT_NE(deadband, nullptr);
  ASSERT_TRUE(events->isChecked());
  EXPECT_DOUBLE_EQ(deadband->value(), 5.0);

  tick(events);
  QTest::keyClick(deadband, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(deadband, QStringLiteral("12.5"));
  press(*dialog, QDialogButtonBox::Ok);

  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  const QJsonObject saved = file.variable("Tank.Level");
  EXPECT_EQ(saved.value("dataType").toString(), "Float64");
  EXPECT_EQ(saved.value("groups").toArray(), QJsonArray{"Logging"});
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
  dialog->setDiscardQuestion([] { return QMessageBox::Discard; });
  tick(checkBox(*dialog, QStringLiteral("Log Alarms && Events")));
  press(*dialog, QDialogButtonBox::Cancel);
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  EXPECT_EQ(file.current(), file.original());
}

// Every write of this process fails as on a full file system while it lives:
// a file size limit of 0, with the signal that would end the process ignored.
class NoRoomToWrite {
 public:
  NoRoomToWrite() : oldHandler(std::signal(SIGXFSZ, SIG_IGN)) {
    ::getrlimit(RLIMIT_FSIZE, &oldLimit);
    struct rlimit none = oldLimit;
    none.rlim_cur = 0;
    ::setrlimit(RLIMIT_FSIZE, &none);
  }
  NoRoomToWrite(const NoRoomToWrite&) = delete;
  NoRoomToWrite& operator=(const NoRoomToWrite&) = delete;
  ~NoRoomToWrite() {
    ::setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldHandler);
  }

 private:
  void (*oldHandler)(int);
  struct rlimit oldLimit {};
};

// Apply and OK that cannot write say why, leave the file as it was and keep
// the dialog and the change; once there is room, OK writes it.
TEST_F(PreviewDialogTest, ApplyAndOkThatCannotWriteKeepTheFileTheDialogAndTheChange) {
  auto dialog = open();
  tick(checkBox(*dialog, QStringLiteral("Log Alarms && Events")));
  QCoreApplication::processEvents();
  QPushButton* applyButton =
      dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Apply);
  ASSERT_TRUE(applyButton->isEnabled());
  {
    const NoRoomToWrite full;
    press(*dialog, QDialogButtonBox::Apply);
    EXPECT_NE(dialog->statusText().indexOf(QStringLiteral("cannot write: File too large")), -1)
        << dialog->statusText().toStdString();
    EXPECT_TRUE(applyButton->isEnabled());
    press(*dialog, QDialogButtonBox::Ok);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_NE(dialog->result(), QDialog::Accepted);
  }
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
  const QByteArray theirs = theirVersion(file, false);
  ASSERT_TRUE(writeFile(file.path(), theirs));

  press(*dialog, QDialogButtonBox::Ok);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_NE(dialog->result(), QDialog::Accepted);
  EXPECT_NE(dialog->statusText().indexOf(QStringLiteral("changed since the preview read it")), -1)
      << dialog->statusText().toStdString();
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
    ASSERT_TRUE(lock.held());
    press(*dialog, QDialogButtonBox::Apply);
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

struct SwitchCase {
  const char* variable;
  const char* paneBefore;
  const char* newType;
  const char* paneAfter;
};

void PrintTo(const SwitchCase& row, std::ostream* out) {
  *out << row.variable << " to " << row.newType;
}

class TypeSwitchTest : public PreviewDialogTest,
                       public ::testing::WithParamInterface<SwitchCase> {};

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
      std::string name = std::string(info.param.variable) + "_to_" + info.param.newType;
      std::replace(name.begin(), name.end(), '.', '_');
      return name;
    });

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
  module();
  const std::int64_t liveBefore = TaskAllocatorProbe::liveBlocks();
  {
    auto dialog = open();
    for (int round = 0; round < 2; ++round) {
      for (int index = 0; index < dialog->variableCount(); ++index) {
        dialog->selectVariable(index);
        EXPECT_EQ(livePages(), 1) << "after showing variable " << index;
        EXPECT_EQ(dialog->findChild<QStackedWidget*>(QStringLiteral("pageStack"))->count(), 1);
      }
    }
    EXPECT_GT(TaskAllocatorProbe::liveBlocks(), liveBefore);
  }
  EXPECT_EQ(livePages(), 0);
  EXPECT_EQ(TaskAllocatorProbe::liveBlocks(), liveBefore);
}

// What a person may change on a page, and what the file then holds for it.
struct LeftChangeCase {
  const char* label;
  std::function<void(PreviewDialog&)> change;
  std::function<void(const QJsonObject&)> expectSaved;
};

void PrintTo(const LeftChangeCase& change, std::ostream* out) { *out << change.label; }

class LeftChangeTest : public PreviewDialogTest,
                       public ::testing::WithParamInterface<LeftChangeCase> {
 protected:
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
  ASSERT_FALSE(before.empty());
  for (int index = 1; index < dialog->variableCount(); ++index) {
    dialog->selectVariable(index);
    QCoreApplication::processEvents();
  }
  selectVariable(*dialog, "Tank.Level");
  QCoreApplication::processEvents();
  const std::vector<PropertyChange> after = changesOf(*dialog, "Tank.Level");
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t index = 0; index < before.size(); ++index) {
    EXPECT_TRUE(after[index].sameAs(before[index])) << after[index].line().toStdString();
    EXPECT_EQ(after[index].byPage, before[index].byPage) << after[index].line().toStdString();
  }
  press(*dialog, QDialogButtonBox::Ok);
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  GetParam().expectSaved(file.variable("Tank.Level"));
  EXPECT_EQ(file.variable("Batch.Comment"), originalVariable("Batch.Comment"));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, LeftChangeTest,
    ::testing::Values(
        LeftChangeCase{"EventsTickedOff",
                       [](PreviewDialog& dialog) {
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
  for (const char* name : {"Tank.Level", "Batch.Comment", "Tank.Level"}) {
    selectVariable(*dialog, name);
    auto* tabs = dialog->findChild<QTabWidget*>(QStringLiteral("pages"));
    QWidget* next = dialog->findChild<QCheckBox*>(QStringLiteral("groupEnabled"));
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
  PreviewDialog dialog(throwing, VariablesFile::read(file.path()),
                       PreviewDialog::Settings{file.path(), false});
  EXPECT_EQ(dialog.statusText(), "The page threw an exception of unknown type");
  dialog.selectVariable(1);
  EXPECT_EQ(dialog.statusText(), "The page threw an exception of unknown type");
  EXPECT_EQ(file.current(), file.original());
}

// A page whose container is gone would name destroyed widgets: the host
// calls it no more. With the container in place the same calls reach the page.
class PageSlotTest : public ::testing::TestWithParam<bool> {};

TEST_P(PageSlotTest, PageIsCalledOnlyWhileItsContainerLives) {
  const bool containerLives = GetParam();
  const zu::preview::DataTypeTable types({zu::preview::DataTypeInfo{"Float64", 1, false},
                                          zu::preview::DataTypeInfo{"Structure", 20, false}});
  zu::preview::PreviewCatalog catalog({});
  zu::preview::PreviewEnvironment environment(types, false);
  zu::preview::HelpViewer help;
  const zu::preview::PropertyValues before{{"Logging:LogEvents", true}};
  zu::preview::PreviewPropertySet set(zu::variable::TypeHandle{1}, {"Logging"}, before);
  module();  // its title lives as long as the module
  const std::int64_t liveBefore = TaskAllocatorProbe::liveBlocks();
  {
    zu::preview::PageSlot slot(module(), catalog, environment, help, set);
    if (!containerLives) {
      delete slot.container();
    }
    // The custom pane is due: a page that hears this loads and saves at once.
    slot.changeDataType(zu::variable::TypeHandle{2});
    EXPECT_EQ(set.typeHandle(), zu::variable::TypeHandle{2});
    EXPECT_EQ(set.values().count("Logging:LogData"), containerLives ? 1u : 0u);
    EXPECT_EQ(slot.help(), containerLives);
    EXPECT_EQ(help.requests().size(), containerLives ? 1u : 0u);
    if (!containerLives) {
      slot.save(false);
      EXPECT_TRUE(set.holds("Logging"));
      EXPECT_EQ(set.values(), before);
    }
  }
  // The page was released and its storage is back with the task allocator.
  EXPECT_EQ(TaskAllocatorProbe::liveBlocks(), liveBefore);
}

INSTANTIATE_TEST_SUITE_P(Containers, PageSlotTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Lives" : "Destroyed");
                         });

// What OK would write, on show before it is pressed.
class ChangesTest : public PreviewDialogTest {
 protected:
  static bool applyEnabled(PreviewDialog& dialog) {
    return dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Apply)->isEnabled();
  }

  static QStringList lines(const std::vector<PropertyChange>& changes) {
    QStringList all;
    for (const PropertyChange& change : changes) {
      all << change.line();
    }
    return all;
  }

  static ChangesView& view(PreviewDialog& dialog) { return *dialog.findChild<ChangesView*>(); }

  void storeDeadband(const QByteArray& value) {
    QByteArray bytes = file.original();
    bytes.replace(R"("Logging:Deadband": 0.05)", R"("Logging:Deadband": )" + value);
    file.replace(bytes);
  }
};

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
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_FALSE(changes[0].byPage);
  ASSERT_EQ(view(*dialog).userSection()->childCount(), 1);
  const QTreeWidgetItem* row = view(*dialog).userSection()->child(0);
  // In the page's terms, with the property and its values as written in the tooltip.
  EXPECT_EQ(QStringList({row->text(0), row->text(1), row->text(2), row->text(3)}),
            QStringList({"Tank.Level", "Log Alarms & Events", "on", "off"}));
  EXPECT_EQ(row->toolTip(1), "Logging:LogEvents: true → false");
  EXPECT_EQ(view(*dialog).pageSection()->childCount(), 0);
  EXPECT_EQ(listed(*dialog, 0), "Tank.Level *");

  tick(eventsBox(*dialog));
  settle();
  EXPECT_FALSE(applyEnabled(*dialog));
  EXPECT_TRUE(dialog->pendingChanges().empty());
  EXPECT_EQ(view(*dialog).userSection()->childCount(), 0);
  EXPECT_EQ(listed(*dialog, 0), "Tank.Level");
}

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
  EXPECT_EQ(file.current(), file.original());
}

TEST_F(ChangesTest, PagesOwnChangeAtLoadIsShownBeforeAnyClick) {
  storeDeadband("0.7");
  auto dialog = open();
  const std::vector<PropertyChange> changes = dialog->pendingChanges();
  EXPECT_EQ(lines(changes), QStringList{"Tank.Level: Logging:Deadband 0.7 -> 0.7000000000000001"});
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_TRUE(changes[0].byPage);
  EXPECT_EQ(view(*dialog).pageSection()->childCount(), 1);
  EXPECT_EQ(view(*dialog).userSection()->childCount(), 0);
  EXPECT_TRUE(applyEnabled(*dialog));

  // The user's click is listed apart from it.
  tick(eventsBox(*dialog));
  settle();
  EXPECT_EQ(view(*dialog).pageSection()->childCount(), 1);
  EXPECT_EQ(view(*dialog).userSection()->childCount(), 1);
}

TEST_F(ChangesTest, ChangesOfOtherVariablesStayListedAndMarked) {
  auto dialog = open();
  tick(eventsBox(*dialog));
  settle();
  selectVariable(*dialog, "Batch.Comment");
  EXPECT_EQ(lines(dialog->pendingChanges()),
            QStringList{"Tank.Level: Logging:LogEvents true -> false"});
  EXPECT_EQ(listed(*dialog, 0), "Tank.Level *");
  EXPECT_EQ(listed(*dialog, 1), "Batch.Comment");
  EXPECT_FALSE(
      dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Reset)->isEnabled());
}

TEST_F(ChangesTest, ResetDropsAnEditAndAChosenDataType) {
  auto dialog = open();
  chooseType(*dialog, "Structure");
  tick(eventsBox(*dialog));
  settle();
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
  press(*dialog, QDialogButtonBox::Ok);
  EXPECT_EQ(file.current(), file.original());
}

// The filter above the list of variables, as a person types into it.
class FilterTest : public ChangesTest {
 protected:
  static QLineEdit* field(PreviewDialog& dialog) {
    return dialog.findChild<QLineEdit*>(QStringLiteral("variableFilter"));
  }

  static QListView* list(PreviewDialog& dialog) {
    return dialog.findChild<QListView*>(QStringLiteral("variables"));
  }

  static QStringList listedNames(PreviewDialog& dialog) {
    QStringList names;
    const QAbstractItemModel* model = list(dialog)->model();
    for (int row = 0; row < model->rowCount(); ++row) {
      names << listed(dialog, row);
    }
    return names;
  }

  static void type(PreviewDialog& dialog, const QString& text) {
    field(dialog)->clear();
    QTest::keyClicks(field(dialog), text);
  }

  // The row the list selects, by its text; empty without one.
  static QString selectedRow(PreviewDialog& dialog) {
    const QModelIndexList rows = list(dialog)->selectionModel()->selectedRows();
    return rows.size() == 1 ? rows.first().data().toString() : QString();
  }

  static QString titleVariable(PreviewDialog& dialog) {
    return dialog.windowTitle().section(QLatin1Char(' '), -1);
  }
};

struct FilterCase {
  const char* label;
  const char* typed;
  QStringList listed;
};

void PrintTo(const FilterCase& filter, std::ostream* out) { *out << filter.label; }

class TypedFilterTest : public FilterTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(TypedFilterTest, TypingNarrowsTheList) {
  auto dialog = open();
  type(*dialog, GetParam().typed);
  EXPECT_EQ(listedNames(*dialog), GetParam().listed);
  type(*dialog, "");
  EXPECT_EQ(listedNames(*dialog).size(), dialog->variableCount());
}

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
  type(*dialog, "C");
  EXPECT_EQ(listedNames(*dialog), QStringList({"Batch.Comment", "Recipe.Header", "Station.Code"}));
  EXPECT_EQ(selectedRow(*dialog), "");
  EXPECT_EQ(titleVariable(*dialog), "Tank.Level");
  EXPECT_EQ(paneOnShow(*dialog), kAnalog);

  QListView* view = list(*dialog);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                    view->visualRect(view->model()->index(0, 0)).center());
  EXPECT_EQ(titleVariable(*dialog), "Batch.Comment");
  EXPECT_EQ(paneOnShow(*dialog), kString);
  EXPECT_EQ(selectedRow(*dialog), "Batch.Comment");

  type(*dialog, "Code");
  EXPECT_EQ(selectedRow(*dialog), "");
  type(*dialog, "");
  EXPECT_EQ(selectedRow(*dialog), "Batch.Comment");
  EXPECT_EQ(titleVariable(*dialog), "Batch.Comment");
}

TEST_F(FilterTest, PendingToggleListsOnlyVariablesWithChanges) {
  auto dialog = open();
  tick(eventsBox(*dialog));
  settle();
  selectVariable(*dialog, "Batch.Comment");
  auto* toggle = dialog->findChild<QCheckBox*>(QStringLiteral("pendingOnly"));
  tick(toggle);
  EXPECT_EQ(listedNames(*dialog), QStringList{"Tank.Level *"});
  EXPECT_EQ(selectedRow(*dialog), "");
  EXPECT_EQ(titleVariable(*dialog), "Batch.Comment");

  // A change on the page on show lists it; undone, it leaves the list again
  // and stays on show.
  tick(checkBox(*dialog, QStringLiteral("Log Alarms && Events")));
  settle();
  EXPECT_EQ(listedNames(*dialog), QStringList({"Tank.Level *", "Batch.Comment *"}));
  EXPECT_EQ(selectedRow(*dialog), "Batch.Comment *");
  tick(checkBox(*dialog, QStringLiteral("Log Alarms && Events")));
  settle();
  EXPECT_EQ(listedNames(*dialog), QStringList{"Tank.Level *"});
  EXPECT_EQ(titleVariable(*dialog), "Batch.Comment");

  // With the name filter too, and after Apply none is left.
  type(*dialog, "Station");
  EXPECT_EQ(listedNames(*dialog), QStringList());
  type(*dialog, "");
  press(*dialog, QDialogButtonBox::Apply);
  EXPECT_EQ(listedNames(*dialog), QStringList());
  tick(toggle);
  EXPECT_EQ(listedNames(*dialog).size(), dialog->variableCount());
  EXPECT_EQ(selectedRow(*dialog), "Batch.Comment");
}

TEST_F(FilterTest, CtrlFFocusesTheFieldAndTypingFilters) {
  auto dialog = open();
  QApplication::setActiveWindow(dialog.get());
  list(*dialog)->setFocus();
  QTest::keyClick(dialog.get(), Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(QApplication::focusWidget(), field(*dialog));
  QTest::keyClicks(QApplication::focusWidget(), "Station");
  EXPECT_EQ(listedNames(*dialog), QStringList{"Station.Code"});
}

struct DefaultsCase {
  const char* variable;
  std::vector<const char*> changes;
};

void PrintTo(const DefaultsCase& row, std::ostream* out) { *out << row.variable; }

class DefaultsTest : public ChangesTest, public ::testing::WithParamInterface<DefaultsCase> {};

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
      std::string name = info.param.variable;
      std::replace(name.begin(), name.end(), '.', '_');
      return name;
    });

TEST_F(ChangesTest, CancelWithAPendingChangeAsksAndDecliningKeepsBoth) {
  auto dialog = open();
  int asked = 0;
  bool discard = false;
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
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    question = box->text();
    box->button(QMessageBox::Cancel)->click();
  });
  press(*dialog, QDialogButtonBox::Cancel);
  EXPECT_FALSE(question.isEmpty());
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->pendingChanges().size(), 1u);
}

// The tracking knows nothing of the Logging page: another page, of other
// widget classes, has its changes seen as well.
TEST_F(ChangesTest, APageOfOtherWidgetsHasItsChangesSeenToo) {
  auto dialog = open(false, spinBoxModule());
  EXPECT_EQ(lines(dialog->pendingChanges()),
            (QStringList{"Tank.Level: Other:Count added 3", R"(Tank.Level: Other:Note added "")"}));

  QLineEdit* note = page(*dialog)->findChild<QLineEdit*>();
  QSpinBox* count = page(*dialog)->findChild<QSpinBox*>();
  ASSERT_NE(note, nullptr);
  ASSERT_NE(count, nullptr);
  QTest::keyClicks(note, QStringLiteral("a \"b\""));
  QTest::keyClick(count, Qt::Key_Up);
  settle();
  const std::vector<PropertyChange> changes = dialog->pendingChanges();
  EXPECT_EQ(lines(changes), (QStringList{"Tank.Level: Other:Count added 4",
                                         R"(Tank.Level: Other:Note added "a \"b\"")"}));
  for (const PropertyChange& change : changes) {
    EXPECT_FALSE(change.byPage) << change.line().toStdString();
  }
  press(*dialog, QDialogButtonBox::Ok);
  EXPECT_EQ(savedProperties("Tank.Level")["Other:Note"], QJsonValue("a \"b\""));
}

// One scratch save for each change the user makes, none for the host's own
// calls into the page, and the variable's own set never saved into.
TEST(ChangeTrackerTest, OneScratchSavePerUserChangeAndTheRealSetUntouched) {
  const zu::preview::DataTypeTable types({zu::preview::DataTypeInfo{"Float64", 1, false}});
  zu::preview::PreviewCatalog catalog({});
  zu::preview::PreviewEnvironment environment(types, false);
  zu::preview::HelpViewer help;
  const zu::preview::PropertyValues before{{"Logging:Deadband", 0.7}};
  zu::preview::PreviewPropertySet set(zu::variable::TypeHandle{1}, {"Logging"}, before);
  zu::preview::PageSlot slot(module(), catalog, environment, help, set);
  zu::preview::ChangeTracker tracker(slot, types, QStringLiteral("Tank.Level"));
  int edits = 0;
  QObject::connect(&tracker, &zu::preview::ChangeTracker::edited, [&] {
    ++edits;
    tracker.update(true);
  });
  tracker.takeBaseline(true);
  tracker.reload(true);
  tracker.loadDefaults(true);
  QCoreApplication::processEvents();
  EXPECT_EQ(edits, 0);
  EXPECT_EQ(tracker.scratchSaves(), 3);

  QCheckBox* box = slot.container()->findChildren<QCheckBox*>().value(0);
  ASSERT_NE(box, nullptr);
  box->click();
  QCoreApplication::processEvents();
  box->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(edits, 2);
  EXPECT_EQ(tracker.scratchSaves(), 5);
  EXPECT_EQ(set.values(), before);
}

}  // namespace

// What a person does with the keyboard, the wheel and the type selector, and
// what a screen reader hears.
class UserPathsTest : public ChangesTest {
 protected:
  std::unique_ptr<PreviewDialog> openActive() {
    auto dialog = open();
    QApplication::setActiveWindow(dialog.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    return dialog;
  }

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

  // The focused widget, a spin box's or combo box's line edit counting as its owner.
  static QWidget* focused() {
    QWidget* widget = QApplication::focusWidget();
    QWidget* parent = widget != nullptr ? widget->parentWidget() : nullptr;
    if (qobject_cast<QLineEdit*>(widget) != nullptr &&
        (qobject_cast<QAbstractSpinBox*>(parent) != nullptr ||
         qobject_cast<QComboBox*>(parent) != nullptr)) {
      return parent;
    }
    return widget;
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
  const QRect place = changes.visualItemRect(section->child(1));
  QTest::mouseClick(changes.viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
  EXPECT_EQ(focused(), deadband);

  // From another variable's page, the row brings its page back first.
  selectVariable(*dialog, "Batch.Comment");
  QTest::mouseClick(changes.viewport(), Qt::LeftButton, Qt::NoModifier,
                    changes.visualItemRect(section->child(0)).center());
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
