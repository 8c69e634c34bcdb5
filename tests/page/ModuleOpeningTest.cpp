// One whole opening of the dialog against the built module, loaded the way the
// host loads it. The fake host lives in this executable, so its NotFound for
// every absent property and its own failures cross the module boundary.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QStackedWidget>
#include <string>
#include <vector>

#include "boundary/GetInterface.h"
#include "tests/page/PageHarness.h"
#include "tests/support/FakeDialogEvent.h"
#include "tests/support/FakeHost.h"
#include "tests/support/HostFailure.h"
#include "tests/support/LoadedModule.h"
#include "tests/support/TaskAllocatorProbe.h"

namespace {

using zu::testing::className;
using zu::testing::FakeDialogEvent;
using zu::testing::FakeHost;
using zu::testing::findTree;
using zu::testing::HostFailure;
using zu::testing::LoadedModule;
using zu::testing::PageTree;
using zu::testing::TaskAllocatorProbe;
using zu::testing::typeOfKind;
using zu::variable::dialog::QtPage;

TEST(ModuleOpeningTest, WholeOpeningOfTheDialogThroughTheModule) {
  const LoadedModule& module = zu::testing::builtModule();
  ASSERT_TRUE(module.isLoaded()) << module.loadError();
  FakeHost host;
  host.environment().setKind(typeOfKind(11), 11);
  host.environment().setKind(typeOfKind(0), 0);
  host.set.setType(typeOfKind(11));
  host.set.putGroup("Logging");  // the variable is logged, with every setting absent
  const std::int64_t liveBefore = TaskAllocatorProbe::liveBlocks();

  QtPage* page = module.newPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->addRef(), 1);

  page->createWidgets(host.container.get());
  ASSERT_EQ(host.events().listeners().size(), 1u);
  const PageTree tree = findTree(host.container.get());
  ASSERT_NE(tree.typedPaneStack, nullptr);
  ASSERT_NE(tree.logEvents, nullptr);
  EXPECT_EQ(className(tree.typedPaneStack->widget(1)), "zu::variable::dialog::plugins::StringPane");

  // Every read raises NotFound here and is caught there: the defaults show.
  tree.logData->setChecked(false);
  ASSERT_NO_THROW(page->load(&host.set));
  EXPECT_EQ(tree.paneStack->currentIndex(), 1);
  EXPECT_EQ(tree.typedPaneStack->currentIndex(), 1);
  EXPECT_TRUE(tree.logData->isChecked());
  EXPECT_TRUE(tree.logEvents->isChecked());
  EXPECT_EQ(host.log.callsTo("set"),
            (std::vector<std::string>{"dataType", "getString Logging:LogFormat",
                                      "getBool Logging:LogData", "getBool Logging:LogEvents"}));

  // The data type changes to one without a pane of its own.
  host.set.setType(typeOfKind(0));
  host.log.clear();
  FakeDialogEvent event(host.log, 1, &host.set);
  ASSERT_NO_THROW(host.events().deliver(event));
  EXPECT_EQ(tree.paneStack->currentIndex(), 0);
  EXPECT_EQ(host.set.get<bool>("Logging:LogData"), true);
  EXPECT_EQ(host.set.get<bool>("Logging:LogEvents"), true);

  tree.logEvents->setChecked(false);
  host.log.clear();
  page->save(&host.set, true);
  EXPECT_EQ(host.log.callsTo("set"),
            (std::vector<std::string>{"addGroup Logging", "setBool Logging:LogData",
                                      "setBool Logging:LogEvents"}));
  EXPECT_EQ(host.set.get<bool>("Logging:LogEvents"), false);

  // A failure of the host passes back through the module to the host.
  host.log.throwOn("set.removeGroup Logging");
  EXPECT_THROW(page->save(&host.set, false), HostFailure);

  page->release();
  EXPECT_EQ(TaskAllocatorProbe::liveBlocks(), liveBefore);
  EXPECT_EQ(findTree(host.container.get()).paneStack, tree.paneStack);
  EXPECT_EQ(tree.paneStack->currentIndex(), 0);
}

}  // namespace
