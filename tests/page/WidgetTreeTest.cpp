// The widget tree createWidgets builds in the host's container, and what it
// asks of the host while doing so.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "panes/Pane.h"
#include "tests/page/PageHarness.h"
#include "tests/support/HostFailure.h"

namespace {

using zu::testing::className;
using zu::testing::findTree;
using zu::testing::HostFailure;
using zu::testing::PageHarness;
using zu::testing::PageTree;

// Compared with the meta-object's class name, which includes the namespaces. A pane without
// Q_OBJECT would report its base class's name here.
const char* const kCustomPane = "zu::variable::dialog::plugins::CustomPane";
const char* const kAnalogPane = "zu::variable::dialog::plugins::AnalogPane";
const char* const kStringPane = "zu::variable::dialog::plugins::StringPane";

// Layouts left at Qt's defaults in the places the page puts its own: a
// top-level layout, a layout nested in it, and the layout of a group box that
// is a child widget. What the page leaves at the defaults must match them.
struct DefaultLayouts {
  // Qt settles a layout's unset margins and spacing by its place: a nested layout has no margins
  // and takes its parent's spacing, while one set on a widget asks the style. Each sample
  // therefore has to stand where the page's layout stands.
  DefaultLayouts() {
    topLevel.setLayout(topLevelLayout = new QVBoxLayout());
    topLevelLayout->addLayout(nested = new QVBoxLayout());
    auto* box = new QGroupBox(&topLevel);
    box->setLayout(boxLayout = new QVBoxLayout());
  }
  // Owns the layouts and the group box through Qt's parent links, so the raw pointers below are
  // valid as long as this object.
  QWidget topLevel;
  QVBoxLayout* topLevelLayout;
  QVBoxLayout* nested;
  QVBoxLayout* boxLayout;
};

class WidgetTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.build();
    tree = harness.tree();
  }

  PageHarness harness;
  PageTree tree;
};

TEST_F(WidgetTreeTest, PageLayoutHoldsColumnStackAndStretchInOrder) {
  ASSERT_NE(tree.pageLayout, nullptr);
  ASSERT_EQ(tree.pageLayout->count(), 3);
  EXPECT_NE(tree.checkBoxColumn, nullptr);
  EXPECT_NE(tree.paneStack, nullptr);
  ASSERT_NE(tree.pageLayout->itemAt(2)->spacerItem(), nullptr);
  EXPECT_EQ(tree.pageLayout->stretch(0), 0);
  EXPECT_EQ(tree.pageLayout->stretch(1), 0);
  EXPECT_EQ(tree.pageLayout->stretch(2), 1);
  EXPECT_EQ(tree.pageLayout->itemAt(0)->alignment(), Qt::Alignment());
  EXPECT_EQ(tree.pageLayout->itemAt(1)->alignment(), Qt::AlignTop);
}

TEST_F(WidgetTreeTest, PageLayoutHasNoMarginTopAlignmentAndDefaultSpacing) {
  ASSERT_NE(tree.pageLayout, nullptr);
  const DefaultLayouts defaults;
  EXPECT_EQ(tree.pageLayout->contentsMargins(), QMargins(0, 0, 0, 0));
  // Guards the margin check before it: were the style's own margin zero, a page that never set its
  // margins would pass.
  EXPECT_NE(defaults.topLevelLayout->contentsMargins(), QMargins(0, 0, 0, 0));
  EXPECT_EQ(tree.pageLayout->alignment(), Qt::AlignTop);
  EXPECT_EQ(tree.pageLayout->spacing(), defaults.topLevelLayout->spacing());
}

TEST_F(WidgetTreeTest, CheckBoxColumnHoldsOnlyTheCheckBoxWithoutSpacing) {
  ASSERT_NE(tree.checkBoxColumn, nullptr);
  const DefaultLayouts defaults;
  ASSERT_EQ(tree.checkBoxColumn->count(), 1);
  EXPECT_NE(tree.logEvents, nullptr);
  EXPECT_EQ(tree.checkBoxColumn->stretch(0), 0);
  EXPECT_EQ(tree.checkBoxColumn->itemAt(0)->alignment(), Qt::Alignment());
  EXPECT_EQ(tree.checkBoxColumn->spacing(), 0);
  EXPECT_EQ(tree.checkBoxColumn->contentsMargins(), defaults.nested->contentsMargins());
}

TEST_F(WidgetTreeTest, PaneStackHoldsTheCustomPaneThenTheGroupBox) {
  ASSERT_NE(tree.paneStack, nullptr);
  ASSERT_EQ(tree.paneStack->count(), 2);
  EXPECT_EQ(className(tree.paneStack->widget(0)), kCustomPane);
  EXPECT_NE(tree.logData, nullptr);
  // A stacked widget shows the first widget added to it, so before a load the custom pane is on
  // show.
  EXPECT_EQ(tree.paneStack->currentIndex(), 0);
}

TEST_F(WidgetTreeTest, TypedPaneStackHoldsTheAnalogThenTheStringPane) {
  ASSERT_NE(tree.typedPaneStack, nullptr);
  ASSERT_EQ(tree.typedPaneStack->count(), 2);
  EXPECT_EQ(className(tree.typedPaneStack->widget(0)), kAnalogPane);
  EXPECT_EQ(className(tree.typedPaneStack->widget(1)), kStringPane);
  EXPECT_EQ(tree.typedPaneStack->currentIndex(), 0);
}

TEST_F(WidgetTreeTest, GroupBoxIsCheckableAndHoldsOnlyTheTypedStack) {
  ASSERT_NE(tree.logData, nullptr);
  ASSERT_NE(tree.groupLayout, nullptr);
  const DefaultLayouts defaults;
  EXPECT_TRUE(tree.logData->isCheckable());
  EXPECT_EQ(tree.logData->title(), QStringLiteral("Log Data"));
  ASSERT_EQ(tree.groupLayout->count(), 1);
  EXPECT_NE(tree.typedPaneStack, nullptr);
  EXPECT_EQ(tree.groupLayout->stretch(0), 0);
  EXPECT_EQ(tree.groupLayout->itemAt(0)->alignment(), Qt::Alignment());
  EXPECT_EQ(tree.groupLayout->contentsMargins(), defaults.boxLayout->contentsMargins());
  EXPECT_EQ(tree.groupLayout->spacing(), defaults.boxLayout->spacing());
}

TEST_F(WidgetTreeTest, CheckBoxShowsOneAmpersandAndHasNoMnemonic) {
  ASSERT_NE(tree.logEvents, nullptr);
  // Qt reads a single ampersand as the mark of a shortcut letter; doubled, it stands for the
  // character itself. Hence two in the text and one in what is displayed.
  EXPECT_EQ(tree.logEvents->text(), QStringLiteral("Log Alarms && Events"));
  EXPECT_TRUE(tree.logEvents->shortcut().isEmpty());
  // The accessible name has the shortcut markers resolved, so it gives the label as a user reads
  // it.
  QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(tree.logEvents);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->text(QAccessible::Name), QStringLiteral("Log Alarms & Events"));
}

TEST_F(WidgetTreeTest, EveryWidgetBelongsToTheContainer) {
  QWidget* container = harness.host.container.get();
  const std::vector<QWidget*> widgets = {tree.logEvents, tree.paneStack, tree.logData,
                                         tree.typedPaneStack};
  for (QWidget* widget : widgets) {
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(container->isAncestorOf(widget)) << className(widget);
  }
  // A widget added to a nested layout becomes a child of the widget that carries the outermost
  // layout, so the check box has the container as its parent although it stands in the column.
  EXPECT_EQ(tree.paneStack->parentWidget(), container);
  EXPECT_EQ(tree.logEvents->parentWidget(), container);
}

// The page finds what it loads and saves through by a cross-cast of the widget
// on show, which stands in a stack beside a widget that is no pane (the group
// box). Over the whole tree the cast must find a Pane part, apart from the
// widget's own address, in the three panes and in nothing else.
TEST_F(WidgetTreeTest, CrossCastFindsAPanePartInThePanesAndInNoOtherWidget) {
  const std::vector<std::string> paneClasses = {kCustomPane, kAnalogPane, kStringPane};
  std::vector<std::string> found;
  // The search is recursive, so it also covers the parts Qt creates inside the spin boxes and the
  // combo box.
  const QList<QWidget*> widgets = harness.host.container->findChildren<QWidget*>();
  ASSERT_FALSE(widgets.isEmpty());
  for (QWidget* widget : widgets) {
    const bool isPane =
        std::find(paneClasses.begin(), paneClasses.end(), className(widget)) != paneClasses.end();
    auto* part = dynamic_cast<zu::variable::dialog::plugins::Pane*>(widget);
    EXPECT_EQ(part != nullptr, isPane) << className(widget);
    if (part != nullptr) {
      // The pane part lies at another address than the widget, so only a real cast finds it;
      // reinterpreting the widget pointer would give the wrong address.
      EXPECT_NE(static_cast<void*>(part), static_cast<void*>(widget)) << className(widget);
      found.push_back(className(widget));
    }
  }
  // The order of the search follows the tree, not the list, so both are sorted. Equality then also
  // rules out a missing pane or one found twice.
  std::sort(found.begin(), found.end());
  std::vector<std::string> expected = paneClasses;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(found, expected);
  ASSERT_NE(tree.logData, nullptr);
  EXPECT_EQ(dynamic_cast<zu::variable::dialog::plugins::Pane*>(tree.logData), nullptr);
}

// Calls createWidgets directly, because build would clear the log this test compares.
TEST(WidgetTreeHostTest, CreateWidgetsAsksTheHostOnceEachInOrder) {
  PageHarness harness;
  harness.page().createWidgets(harness.host.container.get());
  const std::vector<std::string> expected = {
      "container.dialogHost", "host.eventSource",      "events.addListener",
      "host.propertyCatalog", "catalog.group Logging", "group.property Logging:LogFormat",
      "enum.values"};
  EXPECT_EQ(harness.host.log.calls(), expected);
  ASSERT_EQ(harness.host.events().listeners().size(), 1u);
  EXPECT_EQ(harness.host.events().listeners()[0], &harness.listener());
}

TEST(WidgetTreeHostTest, ListenerIsRegisteredBeforeAnyWidgetExists) {
  PageHarness harness;
  QWidget* container = harness.host.container.get();
  const int widgetsBefore = QApplication::allWidgets().size();
  // No count can be -1, so both checks fail if the registration never happens.
  int widgetsAtRegistration = -1;
  int childrenAtRegistration = -1;
  // The fake runs this at the moment of the call, so the counts show the state in the middle of
  // createWidgets.
  harness.host.log.runOn("events.addListener", [&] {
    widgetsAtRegistration = QApplication::allWidgets().size();
    childrenAtRegistration = container->children().size();
  });
  harness.page().createWidgets(harness.host.container.get());
  EXPECT_EQ(widgetsAtRegistration, widgetsBefore);
  EXPECT_EQ(childrenAtRegistration, 0);
  // Without this a page that built nothing would satisfy the equality above.
  EXPECT_GT(QApplication::allWidgets().size(), widgetsBefore);
}

TEST(WidgetTreeHostTest, StringPaneTakesItsChoicesFromTheStoredDialogHost) {
  PageHarness harness;
  harness.host.logFormat().setValues({"Compact", "Verbose", "Raw"});
  harness.build();
  const PageTree tree = harness.tree();
  ASSERT_NE(tree.typedPaneStack, nullptr);
  const auto* combo = tree.typedPaneStack->widget(1)->findChild<QComboBox*>();
  ASSERT_NE(combo, nullptr);
  ASSERT_EQ(combo->count(), 3);
  EXPECT_EQ(combo->itemText(2), QStringLiteral("Raw"));
}

// Each call createWidgets makes on the host, made to fail.
class FailingCreateWidgetsTest : public ::testing::TestWithParam<const char*> {};

TEST_P(FailingCreateWidgetsTest, RaisesAndLeavesTheContainerWithoutLayout) {
  PageHarness harness;
  QWidget* container = harness.host.container.get();
  // The named call raises HostFailure when it is reached; the calls before it in the sequence run
  // normally, so each row stops the construction at a later point.
  harness.host.log.throwOn(GetParam());
  EXPECT_THROW(harness.page().createWidgets(harness.host.container.get()), HostFailure);
  EXPECT_EQ(container->layout(), nullptr);
  EXPECT_TRUE(container->children().isEmpty());
}

// Nothing owns the tree before it reaches the container, so a failure on the
// way must free what was built: no widget of the page is left behind.
TEST_P(FailingCreateWidgetsTest, LeavesNoWidgetBehind) {
  PageHarness harness;
  // allWidgets covers the whole application, including widgets without a parent, which a search
  // from the container would miss. The harness has already made the container, so that is in both
  // counts.
  const int widgetsBefore = QApplication::allWidgets().size();
  harness.host.log.throwOn(GetParam());
  EXPECT_THROW(harness.page().createWidgets(harness.host.container.get()), HostFailure);
  EXPECT_EQ(QApplication::allWidgets().size(), widgetsBefore);
}

// The same seven calls as in the sequence test above; a new host call in createWidgets belongs in
// both lists.
INSTANTIATE_TEST_SUITE_P(HostCalls, FailingCreateWidgetsTest,
                         ::testing::Values("container.dialogHost", "host.eventSource",
                                           "events.addListener", "host.propertyCatalog",
                                           "catalog.group Logging",
                                           "group.property Logging:LogFormat", "enum.values"));

TEST(WidgetTreeLifetimeTest, WidgetsStayInTheContainerAfterTheLastRelease) {
  // Built by hand instead of with PageHarness, so that the page can be released while the host and
  // its container live on.
  zu::testing::FakeHost host;
  auto* page = new zu::variable::dialog::plugins::LoggingPage();
  page->addRef();
  page->createWidgets(host.container.get());
  host.environment().setKind(zu::testing::typeOfKind(11), 11);
  host.set.setType(zu::testing::typeOfKind(11));
  // LogEvents is left out: the page shows it checked when absent, so the two boxes end up in
  // different states to compare after the release.
  host.set.put("Logging:LogData", false);
  page->load(&host.set);
  const PageTree before = findTree(host.container.get());
  // A QPointer turns null when its object is deleted, so it can be tested after the release
  // without touching freed memory.
  const QPointer<QStackedWidget> paneStack = before.paneStack;
  const QPointer<QGroupBox> logData = before.logData;
  const QPointer<QCheckBox> logEvents = before.logEvents;
  QLayout* const layout = host.container->layout();
  page->release();

  ASSERT_FALSE(paneStack.isNull());
  ASSERT_FALSE(logData.isNull());
  ASSERT_FALSE(logEvents.isNull());
  EXPECT_EQ(host.container->layout(), layout);
  const PageTree after = findTree(host.container.get());
  EXPECT_EQ(after.paneStack, paneStack.data());
  EXPECT_EQ(after.typedPaneStack, before.typedPaneStack);
  // Index 1 is the group box here and the string pane in the inner stack: what load set for kind
  // 11 outlives the page.
  EXPECT_EQ(paneStack->currentIndex(), 1);
  EXPECT_EQ(after.typedPaneStack->currentIndex(), 1);
  EXPECT_FALSE(logData->isChecked());
  EXPECT_TRUE(logEvents->isChecked());
  // The container owns the tree, so destroying it must take the widgets along.
  host.container.reset();
  EXPECT_TRUE(paneStack.isNull());
}

}  // namespace
