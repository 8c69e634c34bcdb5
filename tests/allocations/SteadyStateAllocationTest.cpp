// The title and the group lists are built once per module; every later call
// must allocate nothing at all, neither from the heap nor from the task
// allocator. Each test loads a fresh copy of the built module, so that its
// first call is the one that builds.
#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "bench/HeapCounter.h"
#include "boundary/GetInterface.h"
#include "tests/support/LoadedModule.h"
#include "tests/support/TaskAllocatorProbe.h"

namespace {

using zu::bench::heapAllocations;
using zu::testing::LoadedModule;
using zu::testing::TaskAllocatorProbe;
using zu::variable::dialog::QtPage;

struct Counts {
  std::int64_t heap;
  std::int64_t task;
};

Counts countsSoFar() { return Counts{heapAllocations(), TaskAllocatorProbe::allocations()}; }

// What fn allocated on this thread.
Counts allocatedBy(const std::function<void()>& fn) {
  const Counts before = countsSoFar();
  fn();
  const Counts after = countsSoFar();
  return Counts{after.heap - before.heap, after.task - before.task};
}

// A copy of the module no one has called yet. The file may go at once: the
// module stays loaded, since Qt keeps references into a module whose code it
// has run.
std::unique_ptr<LoadedModule> freshModule() {
  const QTemporaryDir folder;
  return LoadedModule::freshCopy(folder.path().toStdString());
}

TEST(AllocationCounterTest, SeesHeapAllocationsInsideQt) {
  QString text;
  const Counts counts = allocatedBy([&] { text = QString::number(1234567).repeated(64); });
  EXPECT_GE(counts.heap, 1);
  EXPECT_EQ(text.size(), 7 * 64);
}

TEST(AllocationCounterTest, SeesTheModulesTaskBlocks) {
  const auto module = freshModule();
  ASSERT_TRUE(module->isLoaded()) << module->loadError();
  QtPage* page = nullptr;
  const Counts counts = allocatedBy([&] { page = module->newPage(); });
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(counts.task, 1);  // the page itself
  page->addRef();
  page->release();
}

struct Answer {
  std::string name;
  std::function<const void*(QtPage*)> ask;
};

void PrintTo(const Answer& answer, std::ostream* out) { *out << answer.name; }

class SteadyStateTest : public ::testing::TestWithParam<Answer> {};

TEST_P(SteadyStateTest, OnlyTheFirstCallOfTheModuleAllocates) {
  const auto module = freshModule();
  ASSERT_TRUE(module->isLoaded()) << module->loadError();
  QtPage* first = module->newPage();
  QtPage* second = module->newPage();
  first->addRef();
  second->addRef();
  const auto ask = GetParam().ask;

  const void* built = nullptr;
  const Counts building = allocatedBy([&] { built = ask(first); });
  ASSERT_NE(built, nullptr);
  EXPECT_GE(building.task, 1) << "the first call builds the value in task-allocator storage";

  // Again and again, from the same page and from another one.
  int sameAnswers = 0;
  const Counts steady = allocatedBy([&] {
    for (int call = 0; call < 1000; ++call) {
      sameAnswers += ask(call % 2 == 0 ? first : second) == built ? 1 : 0;
    }
  });
  EXPECT_EQ(sameAnswers, 1000);
  EXPECT_EQ(steady.heap, 0);
  EXPECT_EQ(steady.task, 0);

  first->release();
  second->release();
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SteadyStateTest,
    ::testing::Values(
        Answer{"title", [](QtPage* page) -> const void* { return page->title(); }},
        Answer{"groupNames", [](QtPage* page) -> const void* { return page->groupNames(); }},
        Answer{"secondaryGroupNames",
               [](QtPage* page) -> const void* { return page->secondaryGroupNames(); }}),
    [](const ::testing::TestParamInfo<Answer>& info) { return info.param.name; });

}  // namespace
