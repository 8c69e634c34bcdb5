// The built module, loaded the way a host loads it: by path, with the entry
// point looked up by name. The test executable's own task allocator serves the
// module, so every block the module takes is seen here.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTranslator>
#include <atomic>
#include <new>
#include <thread>
#include <vector>

#include "boundary/GetInterface.h"
#include "tests/support/LoadedModule.h"
#include "tests/support/ScopedAllocationFailure.h"
#include "tests/support/TaskAllocatorProbe.h"
#include "tests/support/WideText.h"

namespace {

using zu::testing::LoadedModule;
using zu::testing::ScopedAllocationFailure;
using zu::testing::TaskAllocatorProbe;
using zu::testing::utf8;
using zu::testing::wide;
using zu::testing::WideString;
using zu::variable::dialog::QtPage;

const LoadedModule& module() { return zu::testing::builtModule(); }

// The one id in these tests that yields a page; ModuleIdTest shows that its case and length both
// count.
const zu::tarn::WideChar* pageId() { return ZU_WIDE("zu.variable.dialog.Page"); }

TEST(ModuleLoadTest, EntryPointIsFoundByItsPlainName) {
  EXPECT_TRUE(module().isLoaded()) << module().loadError();
}

TEST(ModuleLoadTest, PageStartsAtCountZeroInATaskAllocatorBlock) {
  const std::int64_t liveBefore = TaskAllocatorProbe::liveBlocks();
  QtPage* page = module().page(pageId());
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(TaskAllocatorProbe::isLive(page));
  // One block more, no matter what earlier tests left: the page is a single allocation with no
  // second block beside it.
  EXPECT_EQ(TaskAllocatorProbe::liveBlocks(), liveBefore + 1);
  // addRef returns the new count, so 1 here means the page came with no reference of its own.
  EXPECT_EQ(page->addRef(), 1);
  page->release();
  EXPECT_FALSE(TaskAllocatorProbe::isLive(page));
  EXPECT_EQ(TaskAllocatorProbe::liveBlocks(), liveBefore);
}

TEST(ModuleLoadTest, TwoCallsMakeTwoIndependentPages) {
  QtPage* first = module().page(pageId());
  QtPage* second = module().page(pageId());
  ASSERT_NE(first, second);
  first->addRef();
  first->addRef();
  // With a count shared by both pages this would return 3, not 1.
  EXPECT_EQ(second->addRef(), 1);
  second->release();
  EXPECT_FALSE(TaskAllocatorProbe::isLive(second));
  EXPECT_TRUE(TaskAllocatorProbe::isLive(first));
  first->release();
  first->release();
  EXPECT_FALSE(TaskAllocatorProbe::isLive(first));
}

TEST(ModuleLoadTest, FailingAllocatorMakesGetInterfaceRaiseBadAllocation) {
  ScopedAllocationFailure failing;
  try {
    module().page(pageId());
    FAIL() << "a page was made without memory";
  } catch (const std::bad_alloc& error) {
    // The text is checked as well as the type, because the GNU library's own bad_alloc says
    // "std::bad_alloc".
    EXPECT_STREQ(error.what(), "bad allocation");
  }
}

class ModuleIdTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ModuleIdTest, AnyOtherIdGivesNullAndAllocatesNothing) {
  const WideString id = wide(GetParam());
  // Read after the id is widened, so that only the call itself lies between the two readings.
  const std::int64_t before = TaskAllocatorProbe::allocations();
  EXPECT_EQ(module().page(id.c_str()), nullptr);
  EXPECT_EQ(TaskAllocatorProbe::allocations(), before);
}

// Near misses of the right id: another case, cut short, one character too long, and empty. A
// comparison that ignored case or stopped at the end of the shorter text would accept some of
// them.
INSTANTIATE_TEST_SUITE_P(Ids, ModuleIdTest,
                         ::testing::Values("zu.variable.dialog.page", "Zu.variable.dialog.Page",
                                           "zu.variable.dialog.Pag", "zu.variable",
                                           "zu.variable.dialog.Pages", "zu.variable.dialog.Page ",
                                           ""));

TEST(ModuleLoadTest, NullIdGivesNull) {
  const std::int64_t before = TaskAllocatorProbe::allocations();
  EXPECT_EQ(module().page(nullptr), nullptr);
  EXPECT_EQ(TaskAllocatorProbe::allocations(), before);
}

TEST(ModuleLoadTest, ManyThreadsSharingAPageDestroyItExactlyOnce) {
  const std::int64_t foreignBefore = TaskAllocatorProbe::foreignFrees();
  QtPage* page = module().page(pageId());
  page->addRef();
  constexpr int kThreads = 8;
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // Taken here and not in the thread, so the thread owns a reference before it starts. With
    // eight threads and the one taken above, the count stands at 9 before the start.
    page->addRef();
    threads.emplace_back([&] {
      // The threads wait until all of them exist, so that their calls overlap as much as possible.
      while (!go) {
      }
      for (int i = 0; i < 10000; ++i) {
        // The thread still holds its own reference, so no release in this loop can be the last
        // one.
        page->addRef();
        page->release();
      }
      page->release();
    });
  }
  go = true;
  // Given up while the threads may still be running, so any of the nine final releases can be the
  // one that destroys the page.
  page->release();
  for (std::thread& thread : threads) {
    thread.join();
  }
  EXPECT_FALSE(TaskAllocatorProbe::isLive(page));
  EXPECT_EQ(TaskAllocatorProbe::foreignFrees(), foreignBefore);
}

// Answers "Logging" in the context QObject with a German title.
class GermanTitle : public QTranslator {
 public:
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* source, const char*, int) const override {
    // The group's name is the same word, so a group list that went through this lookup would come
    // out German too.
    if (QByteArray(context) == "QObject" && QByteArray(source) == "Logging") {
      return QStringLiteral("Protokoll");
    }
    return QString();
  }
};

TEST(ModuleLoadTest, FreshModuleTranslatesItsTitleOnceAtTheFirstCall) {
  // Declared before the copy, so the folder is removed only after `fresh` is gone.
  QTemporaryDir folder;
  // The title stays as first built, and another test may already have built the shared module's. A
  // copy loaded from its own path starts without one.
  const auto fresh = LoadedModule::freshCopy(folder.path().toStdString());
  ASSERT_TRUE(fresh->isLoaded()) << fresh->loadError();
  QtPage* page = fresh->newPage();
  page->addRef();

  GermanTitle translator;
  QCoreApplication::installTranslator(&translator);
  const auto* title = page->title();
  const auto* groups = page->groupNames();
  QCoreApplication::removeTranslator(&translator);

  EXPECT_EQ(utf8(title->c_str()), "Protokoll");
  // The translator is gone by now, so the German text can only be the kept one.
  EXPECT_EQ(utf8(page->title()->c_str()), "Protokoll");
  EXPECT_EQ(page->title(), title);
  ASSERT_EQ(groups->size(), 1u);
  EXPECT_EQ(utf8(groups->begin[0].c_str()), "Logging");
  // The page's code belongs to the copy, so the page must go before `fresh` leaves scope.
  page->release();
}

}  // namespace
