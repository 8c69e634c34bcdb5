/*
 * Checks reference counting from the bare counter up to whole objects in the task allocator. An
 * object starts with count zero, addRef and release move the count, and the release that reaches
 * zero destroys it. Probe records its destruction in a counter outside itself, so a test can still
 * read the result once the object is gone. The last two tests do the same on eight threads, where
 * a lost update would destroy the object too early, twice or not at all.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <thread>
#include <vector>

#include "boundary/RefCountedImplementation.h"
#include "boundary/RefCountedInterface.h"
#include "boundary/RefCountedThreadSafePolicy.h"
#include "platform/InterlockedCounter.h"
#include "tests/support/ScopedAllocationFailure.h"
#include "tests/support/TaskAllocatorProbe.h"

namespace {

using zu::tarn::InterlockedCounter;
using zu::tarn::RefCountedImplementation;
using zu::tarn::RefCountedInterface;
using zu::tarn::RefCountedThreadSafePolicy;
using zu::testing::ScopedAllocationFailure;
using zu::testing::TaskAllocatorProbe;

class Counted : public RefCountedInterface<Counted> {
 protected:
  // Protected, so code outside the class cannot delete through a Counted pointer and has to call
  // release.
  ~Counted() = default;
};

// A reference-counted object that reports its destruction.
class Probe : public RefCountedImplementation<Counted, RefCountedThreadSafePolicy> {
 public:
  // Keeps a reference, so the counter must outlive the object: the destructor writes to it.
  explicit Probe(std::atomic<int>& destructions) : destructions(destructions) {}
  ~Probe() override { ++destructions; }

 private:
  std::atomic<int>& destructions;
};

TEST(InterlockedCounterTest, EachStepYieldsTheValueAfterIt) {
  InterlockedCounter counter(0);
  EXPECT_EQ(counter.increment(), 1);
  EXPECT_EQ(counter.increment(), 2);
  EXPECT_EQ(counter.decrement(), 1);
  EXPECT_EQ(counter.decrement(), 0);
  // The counter does not stop at zero.
  EXPECT_EQ(counter.decrement(), -1);
}

TEST(RefCountingTest, ObjectLivesInTheTaskAllocatorWithCountZero) {
  std::atomic<int> destructions{0};
  Probe* object = new Probe(destructions);
  EXPECT_TRUE(TaskAllocatorProbe::isLive(object));
  // The result 1 shows that creation itself counts as no reference; the creator has to take one.
  EXPECT_EQ(object->addRef(), 1);
  object->release();
  EXPECT_EQ(destructions, 1);
  // The pointer is dangling here and serves only as a key for the probe.
  EXPECT_FALSE(TaskAllocatorProbe::isLive(object));
}

TEST(RefCountingTest, OnlyTheReleaseThatReachesZeroDestroys) {
  std::atomic<int> destructions{0};
  Probe* object = new Probe(destructions);
  object->addRef();
  EXPECT_EQ(object->addRef(), 2);
  object->release();
  EXPECT_EQ(destructions, 0);
  EXPECT_TRUE(TaskAllocatorProbe::isLive(object));
  object->release();
  EXPECT_EQ(destructions, 1);
}

TEST(RefCountingTest, FailedAllocationRaisesBadAllocation) {
  std::atomic<int> destructions{0};
  ScopedAllocationFailure failing;
  try {
    new Probe(destructions);
    FAIL() << "an object was made without memory";
  } catch (const std::bad_alloc& error) {
    EXPECT_STREQ(error.what(), "bad allocation");
  }
  // Memory is obtained before the constructor runs, so a failure there leaves no object to
  // destroy.
  EXPECT_EQ(destructions, 0);
}

TEST(RefCountingTest, DeletingNullCallsNoAllocator) {
  const std::int64_t foreignBefore = TaskAllocatorProbe::foreignFrees();
  const std::int64_t liveBefore = TaskAllocatorProbe::liveBlocks();
  RefCountedThreadSafePolicy* none = nullptr;
  // Deleting a null pointer runs no destructor. The direct call below hands null to operator
  // delete itself, which must cope with it.
  delete none;
  zu::tarn::DLLAlloced::operator delete(nullptr);
  EXPECT_EQ(TaskAllocatorProbe::foreignFrees(), foreignBefore);
  EXPECT_EQ(TaskAllocatorProbe::liveBlocks(), liveBefore);
}

TEST(RefCountingTest, ManyThreadsTakingAndDroppingReferencesDestroyExactlyOnce) {
  constexpr int kThreads = 8;
  constexpr int kRounds = 20000;
  for (int attempt = 0; attempt < 5; ++attempt) {
    std::atomic<int> destructions{0};
    Probe* object = new Probe(destructions);
    // This reference is held until all workers are done, so the count stays at 1 or more and no
    // worker's release may destroy the object.
    object->addRef();
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&] {
        // The threads spin until go is set, so that they overlap instead of finishing one by one
        // while others are still being started.
        while (!go) {
        }
        for (int i = 0; i < kRounds; ++i) {
          object->addRef();
          object->release();
        }
      });
    }
    go = true;
    for (std::thread& thread : threads) {
      // Joining first makes sure that no worker still touches the object when the last reference
      // goes.
      thread.join();
    }
    EXPECT_EQ(destructions, 0);
    object->release();
    EXPECT_EQ(destructions, 1);
    EXPECT_FALSE(TaskAllocatorProbe::isLive(object));
  }
}

TEST(RefCountingTest, LastReleaseRacingOnManyThreadsDestroysExactlyOnce) {
  constexpr int kThreads = 8;
  std::atomic<int> destructions{0};
  Probe* object = new Probe(destructions);
  // One reference for each thread, all taken before any thread starts, and none for the main
  // thread. Whichever release comes last takes the count from 1 to 0 and must be the only one to
  // destroy.
  for (int t = 0; t < kThreads; ++t) {
    object->addRef();
  }
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      while (!go) {
      }
      object->release();
    });
  }
  go = true;
  for (std::thread& thread : threads) {
    thread.join();
  }
  EXPECT_EQ(destructions, 1);
  EXPECT_EQ(TaskAllocatorProbe::foreignFrees(), 0);
}

}  // namespace
