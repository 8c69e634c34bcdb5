/*
 * Checks how the boundary vector grows, copies its elements and gives memory back. The elements
 * are wide strings because each owns a block of its own, which makes them visible to the allocator
 * probe: a list of n elements accounts for n text blocks plus one block for the list. numbered
 * makes recognisable elements, and holds compares a list with the numbers it should contain. The
 * failed-append tests record the list's state first and compare it after the exception.
 */
#include <gtest/gtest.h>

#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "boundary/DLLVector.h"
#include "boundary/DLLWString.h"
#include "tests/support/ScopedAllocationFailure.h"
#include "tests/support/TaskAllocatorProbe.h"

namespace {

using zu::tarn::DLLVector;
using zu::tarn::DLLWString;
using zu::tarn::WideChar;
using zu::testing::ScopedAllocationFailure;
using zu::testing::TaskAllocatorProbe;
using Strings = DLLVector<DLLWString>;

// Counts elements, not bytes. A list that was never used gives 0, the difference of two null
// pointers.
std::size_t capacityOf(const Strings& list) {
  return static_cast<std::size_t>(list.capacityEnd - list.begin);
}

// Keeps only the last digit of n, so 2 and 12 both give "item 2"; the growth test, which goes past
// ten elements, therefore checks sizes and not contents. n must not be negative, or the character
// would fall below '0'.
DLLWString numbered(int n) {
  const std::u16string digits = u"item " + std::u16string(1, static_cast<char16_t>(u'0' + n % 10));
  return DLLWString(reinterpret_cast<const WideChar*>(digits.c_str()), digits.size());
}

bool holds(const Strings& list, const std::vector<int>& numbers) {
  // With equal sizes the loop can index both sequences by the same i.
  if (list.size() != numbers.size()) {
    return false;
  }
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const DLLWString expected = numbered(numbers[i]);
    // The extra unit is the terminator. Without it a longer text with the same start would pass,
    // as "item 12" for "item 1".
    if (std::char_traits<WideChar>::compare(list.begin[i].c_str(), expected.c_str(),
                                            expected.length() + 1) != 0) {
      return false;
    }
  }
  return true;
}

TEST(DLLVectorTest, NeverUsedListHoldsThreeNullsAndFreesNothing) {
  const std::int64_t allocationsBefore = TaskAllocatorProbe::allocations();
  const std::int64_t foreignBefore = TaskAllocatorProbe::foreignFrees();
  {
    // The inner scope makes the destructor run before the counters are read again.
    const Strings list;
    EXPECT_EQ(list.begin, nullptr);
    EXPECT_EQ(list.end, nullptr);
    EXPECT_EQ(list.capacityEnd, nullptr);
  }
  EXPECT_EQ(TaskAllocatorProbe::allocations(), allocationsBefore);
  EXPECT_EQ(TaskAllocatorProbe::foreignFrees(), foreignBefore);
}

// One row of the growth table: after this many appends to a new list, the capacity must be this.
struct Growth {
  int appends;
  std::size_t capacity;
};

// GoogleTest finds this function by its name and argument type and uses it to print a parameter,
// instead of dumping the bytes.
void PrintTo(const Growth& row, std::ostream* out) {
  *out << row.appends << " appends, capacity " << row.capacity;
}

class DLLVectorGrowthTest : public ::testing::TestWithParam<Growth> {};

// A full list of capacity c grows to 2c + 1: 0, 1, 3, 7, 15, 31, 63. The block size is checked as
// well, so the spare slots must really be allocated.
TEST_P(DLLVectorGrowthTest, CapacityRunsOneThreeSevenFifteenThirtyOne) {
  Strings list;
  for (int i = 0; i < GetParam().appends; ++i) {
    list.push_back(numbered(i));
  }
  EXPECT_EQ(capacityOf(list), GetParam().capacity);
  EXPECT_EQ(list.size(), static_cast<std::size_t>(GetParam().appends));
  EXPECT_EQ(TaskAllocatorProbe::blockSize(list.begin), GetParam().capacity * sizeof(DLLWString));
}

// Most rows pair a list that is just full with the append after it: 7 appends still fit in 7, the
// eighth moves to 15.
INSTANTIATE_TEST_SUITE_P(Appends, DLLVectorGrowthTest,
                         ::testing::Values(Growth{1, 1}, Growth{2, 3}, Growth{3, 3}, Growth{4, 7},
                                           Growth{7, 7}, Growth{8, 15}, Growth{15, 15},
                                           Growth{16, 31}, Growth{31, 31}, Growth{32, 63}));

TEST(DLLVectorTest, ElementsFollowOneAnotherInOrder) {
  Strings list;
  for (int i = 0; i < 5; ++i) {
    list.push_back(numbered(i));
  }
  EXPECT_TRUE(holds(list, {0, 1, 2, 3, 4}));
}

TEST(DLLVectorTest, AppendingItsOwnElementToAFullListCopiesIt) {
  Strings list;
  for (int i = 0; i < 3; ++i) {
    list.push_back(numbered(i));
  }
  // Three elements fill capacity 3, so the next append has to grow.
  ASSERT_EQ(list.end, list.capacityEnd);
  // The argument lies in the block about to be replaced, so it must be copied before the old
  // elements are destroyed.
  list.push_back(list.begin[1]);
  EXPECT_TRUE(holds(list, {0, 1, 2, 1}));
}

TEST(DLLVectorTest, AppendingItsOwnElementWithRoomToSpareCopiesIt) {
  Strings list;
  list.push_back(numbered(7));
  list.push_back(numbered(8));
  // Two elements in a capacity of 3 leave one slot, so this append takes the path that keeps the
  // block.
  ASSERT_NE(list.end, list.capacityEnd);
  list.push_back(list.begin[0]);
  EXPECT_TRUE(holds(list, {7, 8, 7}));
}

TEST(DLLVectorTest, GrowthReturnsTheOldBlock) {
  Strings list;
  list.push_back(numbered(0));
  // Both old addresses are kept only to ask the probe about them. Growing from 1 to 3 must free
  // the list's block and also the text of the element that was copied out of it.
  const DLLWString* oldBlock = list.begin;
  const WideChar* oldText = list.begin[0].begin;
  list.push_back(numbered(1));
  EXPECT_FALSE(TaskAllocatorProbe::isLive(oldBlock));
  EXPECT_FALSE(TaskAllocatorProbe::isLive(oldText));
}

// Each append to the full list of three elements makes 1 block for the list
// and 4 for the copies; failing any of them must leave the list as it was.
class DLLVectorFailedGrowthTest : public ::testing::TestWithParam<int> {};

// The parameter is how many allocations succeed before one fails, so 0 to 4 reach each of the five
// in turn.
TEST_P(DLLVectorFailedGrowthTest, LeavesFieldsAndElementsUnchanged) {
  Strings list;
  for (int i = 0; i < 3; ++i) {
    list.push_back(numbered(i));
  }
  // Built before the failure scope, so that its own allocation is not counted there.
  const DLLWString value = numbered(9);
  const DLLWString* begin = list.begin;
  const DLLWString* end = list.end;
  const DLLWString* capacityEnd = list.capacityEnd;
  const std::int64_t liveBefore = TaskAllocatorProbe::liveBlocks();
  {
    // The scope closes before the checks, because holds builds strings and would itself run out of
    // memory.
    ScopedAllocationFailure failing(GetParam());
    try {
      list.push_back(value);
      FAIL() << "append succeeded without memory";
    } catch (const std::bad_alloc& error) {
      EXPECT_STREQ(error.what(), "bad allocation");
    }
  }
  EXPECT_EQ(list.begin, begin);
  EXPECT_EQ(list.end, end);
  EXPECT_EQ(list.capacityEnd, capacityEnd);
  EXPECT_TRUE(holds(list, {0, 1, 2}));
  // Blocks obtained before the failing one must be back: with parameter 3, three allocations
  // succeeded and have to be undone.
  EXPECT_EQ(TaskAllocatorProbe::liveBlocks(), liveBefore);
}

INSTANTIATE_TEST_SUITE_P(FailingAllocation, DLLVectorFailedGrowthTest,
                         ::testing::Values(0, 1, 2, 3, 4));

TEST(DLLVectorTest, FailedCopyWithRoomToSpareLeavesTheListUnchanged) {
  Strings list;
  list.push_back(numbered(0));
  list.push_back(numbered(1));
  const DLLWString value = numbered(2);
  const DLLWString* end = list.end;
  {
    // The list has a free slot, so the only allocation left to fail is the copy of the element.
    // end may move only after that copy stands.
    ScopedAllocationFailure failing;
    EXPECT_THROW(list.push_back(value), std::bad_alloc);
  }
  EXPECT_EQ(list.end, end);
  EXPECT_TRUE(holds(list, {0, 1}));
}

TEST(DLLVectorTest, DestructionFreesEveryElementAndTheBlock) {
  const std::int64_t before = TaskAllocatorProbe::liveBlocks();
  {
    Strings list;
    for (int i = 0; i < 4; ++i) {
      list.push_back(numbered(i));
    }
    // 4 texts and 1 list block. The temporaries from numbered and the smaller blocks of capacity 1
    // and 3 must be gone already.
    EXPECT_EQ(TaskAllocatorProbe::liveBlocks(), before + 5);
  }
  EXPECT_EQ(TaskAllocatorProbe::liveBlocks(), before);
}

}  // namespace
