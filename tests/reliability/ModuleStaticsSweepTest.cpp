// The module-wide title and group list, built on their first request: every
// allocation of that first build may fail. A failed build leaves nothing
// behind, counts as not built, and the next request builds the value anew.
// Each run needs a module nobody has asked yet, so each loads a fresh copy of
// the module file and unloads it at the end, which destroys the two values.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <new>
#include <string>

#include "tests/reliability/SweepReport.h"
#include "tests/support/LoadedModule.h"
#include "tests/support/ScopedAllocationFailure.h"
#include "tests/support/TaskAllocatorProbe.h"
#include "tests/support/WideText.h"

namespace {

using zu::testing::LoadedModule;
using zu::testing::ScopedAllocationFailure;
using zu::testing::TaskAllocatorProbe;
using zu::testing::utf8;

class ModuleStaticsSweepTest : public ::testing::Test {
 protected:
  std::unique_ptr<LoadedModule> freshModule() {
    auto module = LoadedModule::freshCopy(folder.path().toStdString());
    EXPECT_TRUE(module->isLoaded()) << module->loadError();
    return module;
  }

  // Asks a fresh module for its title and group list with `successes`
  // allocations granted, then asks again with all granted and checks both
  // values. Answers whether the first requests got through; the module is
  // unloaded and every block it took must be back.
  bool firstRequests(std::int64_t successes, std::int64_t* allocations) {
    const std::int64_t liveBefore = TaskAllocatorProbe::liveBlocks();
    const std::int64_t allocationsBefore = TaskAllocatorProbe::allocations();
    std::unique_ptr<LoadedModule> module = freshModule();
    auto* page = module->newPage();
    page->addRef();
    bool completed = false;
    try {
      ScopedAllocationFailure failing(successes);
      page->title();
      page->groupNames();
      completed = true;
    } catch (const std::bad_alloc& error) {
      EXPECT_STREQ(error.what(), "bad allocation");
    }
    *allocations = TaskAllocatorProbe::allocations() - allocationsBefore - 1;  // less the page

    EXPECT_EQ(utf8(page->title()->c_str()), "Logging");
    const auto* groups = page->groupNames();
    EXPECT_EQ(groups->size(), 1u);
    EXPECT_EQ(utf8(groups->begin[0].c_str()), "Logging");
    EXPECT_EQ(page->secondaryGroupNames(), groups);
    page->release();
    EXPECT_TRUE(module->unload()) << "the module stayed in the process";
    EXPECT_EQ(TaskAllocatorProbe::liveBlocks(), liveBefore) << "blocks outlived the module";
    return completed;
  }

  QTemporaryDir folder;
  int copies = 0;
};

TEST_F(ModuleStaticsSweepTest, EveryAllocationOfTheFirstBuildMayFail) {
  std::int64_t cleanAllocations = 0;
  ASSERT_TRUE(firstRequests(-1, &cleanAllocations));
  ASSERT_GT(cleanAllocations, 0);

  std::int64_t failurePoints = 0;
  for (std::int64_t granted = 0; granted <= cleanAllocations; ++granted) {
    SCOPED_TRACE("allocations granted: " + std::to_string(granted));
    std::int64_t allocations = 0;
    if (firstRequests(granted, &allocations)) {
      EXPECT_EQ(granted, cleanAllocations) << "the first build finished with fewer allocations";
      break;
    }
    EXPECT_EQ(allocations, granted);
    ++failurePoints;
  }
  EXPECT_EQ(failurePoints, cleanAllocations);
  zu::testing::reportFailurePoints("allocation_failure", failurePoints);
}

}  // namespace
