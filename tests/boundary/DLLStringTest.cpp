/*
 * Checks the memory layout and ownership of the two boundary string types through their begin, end
 * and capacityEnd fields. The allocator probe tells whether a block is live, how big it is and how
 * many are outstanding, so a test can follow a block from construction to destruction.
 * ScopedAllocationFailure acts from its declaration on, so strings that must exist are built
 * before it. Expected block sizes count the terminator: a text of n units takes n + 1 units.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <new>

#include "boundary/DLLString.h"
#include "boundary/DLLWString.h"
#include "tests/support/ScopedAllocationFailure.h"
#include "tests/support/TaskAllocatorProbe.h"

namespace {

using zu::tarn::DLLString;
using zu::tarn::DLLWString;
using zu::tarn::WideChar;
using zu::testing::ScopedAllocationFailure;
using zu::testing::TaskAllocatorProbe;

template <typename String>
void expectEmptyInOwnBlock(const String& text, std::size_t unitSize) {
  // An ASSERT, because the lines below dereference begin.
  ASSERT_NE(text.begin, nullptr);
  EXPECT_EQ(text.begin, text.end);
  EXPECT_EQ(text.end, text.capacityEnd);
  EXPECT_EQ(*text.begin, 0);
  EXPECT_EQ(text.c_str(), text.begin);
  EXPECT_TRUE(TaskAllocatorProbe::isLive(text.begin));
  // unitSize is the size of one character in bytes, so the block holds the terminator and nothing
  // else.
  EXPECT_EQ(TaskAllocatorProbe::blockSize(text.begin), unitSize);
}

TEST(DLLStringTest, NullEmptyAndDefaultAreOneByteBlocksHoldingZero) {
  const DLLString fromNull(nullptr);
  const DLLString fromEmpty("");
  const DLLString byDefault;
  expectEmptyInOwnBlock(fromNull, 1);
  expectEmptyInOwnBlock(fromEmpty, 1);
  expectEmptyInOwnBlock(byDefault, 1);
  EXPECT_STREQ(fromNull.c_str(), "");
}

TEST(DLLStringTest, HoldsTheTextAndOneZeroWithNoSpareCapacity) {
  const DLLString name("Logging:LogData");
  EXPECT_STREQ(name.c_str(), "Logging:LogData");
  // 7 + 1 + 7 = 15 characters. end points at the terminator, so the block is 16 bytes although
  // capacityEnd equals end.
  EXPECT_EQ(name.end - name.begin, 15);
  EXPECT_EQ(name.capacityEnd, name.end);
  EXPECT_EQ(*name.end, '\0');
  EXPECT_EQ(TaskAllocatorProbe::blockSize(name.begin), 16u);
}

TEST(DLLStringTest, FieldsAreBeginEndCapacityEndInThatOrder) {
  const DLLString text("abc");
  // Reads the object as an array of pointers. A reordered field, or anything placed ahead of begin
  // such as a vtable pointer, would shift the values and fail here.
  const char* const* fields = reinterpret_cast<const char* const*>(&text);
  EXPECT_EQ(fields[0], text.begin);
  EXPECT_EQ(fields[1], text.end);
  EXPECT_EQ(fields[2], text.capacityEnd);
}

TEST(DLLWStringTest, NullIsATwoByteBlockHoldingOneZeroUnit) {
  const DLLWString fromNull(nullptr);
  expectEmptyInOwnBlock(fromNull, 2);
}

TEST(DLLWStringTest, CopyOfEmptyOwnsANewTwoByteBlock) {
  const DLLWString original(ZU_WIDE(""));
  const DLLWString copy(original);
  // Even an empty copy may not share the block, since both destructors would then free it.
  EXPECT_NE(copy.begin, original.begin);
  expectEmptyInOwnBlock(copy, 2);
}

TEST(DLLWStringTest, CopyTakesItsLengthFromTheFieldsNotFromTheTerminator) {
  // A copy that measured up to the first zero would have length 1 instead of 3. The full copy
  // takes (3 + 1) * 2 = 8 bytes.
  const WideChar units[] = {'a', 0, 'b'};
  const DLLWString original(units, 3);
  const DLLWString copy(original);
  ASSERT_EQ(copy.length(), 3u);
  EXPECT_EQ(copy.begin[2], 'b');
  EXPECT_EQ(copy.begin[3], 0);
  EXPECT_EQ(TaskAllocatorProbe::blockSize(copy.begin), 8u);
}

TEST(DLLWStringTest, TextTakesTwoBytesAUnitPlusTheTerminator) {
  const DLLWString title(ZU_WIDE("Logging"));
  EXPECT_EQ(title.length(), 7u);
  EXPECT_EQ(TaskAllocatorProbe::blockSize(title.begin), 16u);
  // Comparing 8 units brings the terminator after the 7 letters into the check.
  EXPECT_EQ(std::char_traits<WideChar>::compare(title.c_str(), ZU_WIDE("Logging"), 8), 0);
}

TEST(DLLStringTest, DestructionReturnsTheBlock) {
  const std::int64_t before = TaskAllocatorProbe::liveBlocks();
  const char* block = nullptr;
  {
    const DLLString text("value");
    // The address outlives the string only so that the probe can look it up; it is not
    // dereferenced after the scope.
    block = text.begin;
    EXPECT_EQ(TaskAllocatorProbe::liveBlocks(), before + 1);
  }
  EXPECT_FALSE(TaskAllocatorProbe::isLive(block));
  EXPECT_EQ(TaskAllocatorProbe::liveBlocks(), before);
}

TEST(DLLStringTest, DestructionFreesNothingWhenBeginIsAlreadyNull) {
  // Raw storage lets the test run the destructor by hand, with no second run at the end of the
  // scope.
  alignas(DLLString) unsigned char storage[sizeof(DLLString)];
  auto* text = new (storage) DLLString("kept");
  char* block = text->begin;
  text->begin = nullptr;
  const std::int64_t foreignBefore = TaskAllocatorProbe::foreignFrees();
  text->~DLLString();
  EXPECT_TRUE(TaskAllocatorProbe::isLive(block));
  EXPECT_EQ(TaskAllocatorProbe::foreignFrees(), foreignBefore);
  // The destructor saw a null begin and left the block alone, so the test has to free it.
  zu::tarn::DLLAlloced::operator delete(block);
}

TEST(DLLStringTest, AssignmentReplacesTheBlock) {
  DLLString value;
  const char* oldBlock = value.begin;
  value = DLLString("Binary");
  EXPECT_STREQ(value.c_str(), "Binary");
  EXPECT_FALSE(TaskAllocatorProbe::isLive(oldBlock));
  EXPECT_TRUE(TaskAllocatorProbe::isLive(value.begin));
}

TEST(DLLStringTest, FailedAllocationRaisesBadAllocationAndOwnsNothing) {
  const std::int64_t before = TaskAllocatorProbe::liveBlocks();
  ScopedAllocationFailure failing;
  try {
    DLLString text("never");
    FAIL() << "the string was made without memory";
  } catch (const std::bad_alloc& error) {
    EXPECT_STREQ(error.what(), "bad allocation");
  }
  // The failure must still be in force after the first throw, so the wide string cannot be built
  // either.
  EXPECT_THROW(DLLWString(ZU_WIDE("never")), std::bad_alloc);
  EXPECT_EQ(TaskAllocatorProbe::liveBlocks(), before);
}

TEST(DLLStringTest, FailedAssignmentKeepsTheOldText) {
  DLLString value("Text");
  const DLLString replacement("Binary");
  // Both strings exist by now, so only the assignment can run out of memory. An assignment that
  // freed the old block before getting the new one would have lost "Text".
  ScopedAllocationFailure failing;
  EXPECT_THROW(value = replacement, std::bad_alloc);
  EXPECT_STREQ(value.c_str(), "Text");
}

}  // namespace
