// The fixture module loaded as the host's dialog loads a module: by
// LoadLibrary and GetProcAddress, against the system's task allocator.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <string>
#include <thread>

#include "boundary/DLLString.h"
#include "boundary/DLLWString.h"
#include "boundary/PageInterfaceId.h"
#include "platform/TaskAllocator.h"
#include "tests/support/ScopedAllocationFailure.h"
#include "tests/support/TaskAllocatorProbe.h"
#include "tests/windows/fixture/FixtureObject.h"

namespace {

using zu::tarn::DLLString;
using zu::tarn::WideChar;
using zu::testing::FixtureGetInterface;
using zu::testing::FixtureObject;
using zu::testing::ScopedAllocationFailure;
using zu::testing::TaskAllocatorProbe;
using zu::variable::dialog::kPageInterfaceId;
using WideString = std::basic_string<WideChar>;

constexpr char kFixtureFile[] = LOGGING_FIXTURE_FILE;

using EntryPoint = BOOL(WINAPI*)(HINSTANCE, DWORD, LPVOID);

// The module's entry point as the loader calls it: the runtime's start-up,
// which hands every notification on to the module's DllMain.
EntryPoint entryPointOf(HMODULE module) {
  // A module handle is the address the image is mapped at: the DOS header lies there, e_lfanew is
  // the offset from it to the NT headers, and the entry point is stored as an offset from the same
  // base.
  const auto* base = reinterpret_cast<const unsigned char*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  return reinterpret_cast<EntryPoint>(
      reinterpret_cast<std::uintptr_t>(base + nt->OptionalHeader.AddressOfEntryPoint));
}

// Loads the module before each test and unloads it afterwards. The code of its objects lives in
// the module, so a test must release them before the unload.
class FixtureModuleTest : public ::testing::Test {
 protected:
  explicit FixtureModuleTest(const char* file = kFixtureFile) : file(file) {}

  void SetUp() override {
    module = LoadLibraryA(file);
    // A module whose attach answers failure does not load.
    ASSERT_NE(module, nullptr) << file << " did not load, error " << GetLastError();
    getInterface = reinterpret_cast<FixtureGetInterface>(
        reinterpret_cast<void*>(GetProcAddress(module, "GetInterface")));
    ASSERT_NE(getInterface, nullptr) << "no export named GetInterface";
  }

  void TearDown() override {
    // Null when the load failed or the test has unloaded the module itself, so that it is not
    // freed twice.
    if (module != nullptr) {
      EXPECT_TRUE(unload());
    }
  }

  bool unload() {
    const BOOL freed = FreeLibrary(module);
    // Cleared even if FreeLibrary fails, so TearDown does not try again.
    module = nullptr;
    return freed != FALSE;
  }

  // The object comes with count 0, so the caller calls addRef() before release(). EXPECT_NE does
  // not end the calling test, which is why callers assert on the result again.
  FixtureObject* newObject() {
    FixtureObject* object = getInterface(kPageInterfaceId);
    EXPECT_NE(object, nullptr);
    return object;
  }

  const char* file;
  HMODULE module = nullptr;
  FixtureGetInterface getInterface = nullptr;
};

TEST_F(FixtureModuleTest, ExportsThePlainNameOnly) {
  // GetProcAddress answers null for a name that is not exported. The first name has a leading
  // underscore; the second is the C++ mangled form, a name of 12 letters taking a pointer to const
  // wchar_t.
  EXPECT_EQ(GetProcAddress(module, "_GetInterface"), nullptr);
  EXPECT_EQ(GetProcAddress(module, "_Z12GetInterfacePKw"), nullptr);
  EXPECT_EQ(GetProcAddress(module, "DllMain"), nullptr);
}

// The loader's notifications of a new thread, as the fixture counts them.
int attachmentsAfterANewThread(FixtureObject* object) {
  // The loader notifies the modules on the new thread before its function runs, so after join()
  // the count includes it.
  std::thread([] {}).join();
  return object->threadAttachments();
}

// The attach asks for no thread notifications, for the module itself.
TEST_F(FixtureModuleTest, AttachCallsDisableThreadLibraryCallsOnTheModule) {
  FixtureObject* object = newObject();
  ASSERT_NE(object, nullptr);
  object->addRef();
  const zu::testing::ThreadCallsRequest request = object->threadCallsRequest();
  EXPECT_EQ(request.calls, 1);
  // The handle shows that the request named the fixture module and not the executable.
  EXPECT_EQ(request.module, static_cast<void*>(module));
  object->release();
}

// The loader refuses that request from a module with static thread-local
// storage, which the runtime of this toolchain always brings: the thread
// notifications keep coming, so the entry point must answer them.
TEST_F(FixtureModuleTest, ThreadNotificationsStillComeAndAreAnsweredWithSuccess) {
  FixtureObject* object = newObject();
  ASSERT_NE(object, nullptr);
  object->addRef();
  const zu::testing::ThreadCallsRequest request = object->threadCallsRequest();
  EXPECT_FALSE(request.granted);
  EXPECT_EQ(request.error, static_cast<unsigned long>(ERROR_MOD_NOT_FOUND));
  const int before = object->threadAttachments();
  // At least one more, since another thread of the process may start in the meantime.
  EXPECT_GE(attachmentsAfterANewThread(object), before + 1);
  object->release();

  // The loader ignores what an entry point returns for thread notifications, so only a direct call
  // shows the answer. The detach follows the attach to keep the pair balanced on this thread.
  const EntryPoint entryPoint = entryPointOf(module);
  EXPECT_TRUE(entryPoint(module, DLL_THREAD_ATTACH, nullptr));
  EXPECT_TRUE(entryPoint(module, DLL_THREAD_DETACH, nullptr));
}

// The same module without its DllMain: the runtime's own asks for nothing, so
// the request seen above is the module's attach.
class FixtureWithoutDllMainTest : public FixtureModuleTest {
 protected:
  FixtureWithoutDllMainTest() : FixtureModuleTest(LOGGING_FIXTURE_THREADS_FILE) {}
};

TEST_F(FixtureWithoutDllMainTest, AsksNothingOfDisableThreadLibraryCalls) {
  FixtureObject* object = newObject();
  ASSERT_NE(object, nullptr);
  object->addRef();
  EXPECT_EQ(object->threadCallsRequest().calls, 0);
  object->release();
}

TEST_F(FixtureModuleTest, UnloadAnswersTheDetach) {
  ASSERT_TRUE(unload());
  // GetModuleHandleA looks only among loaded modules and adds no reference, so null means that no
  // other load still holds the module.
  EXPECT_EQ(GetModuleHandleA(kFixtureFile), nullptr);
}

TEST_F(FixtureModuleTest, NewObjectHasCountZeroAndOneReferenceEndsIt) {
  const std::int64_t foreignBefore = TaskAllocatorProbe::foreignFrees();
  FixtureObject* object = newObject();
  ASSERT_NE(object, nullptr);
  EXPECT_TRUE(TaskAllocatorProbe::isLive(object));
  // addRef() returns the new count: 1 means that it began at 0.
  EXPECT_EQ(object->addRef(), 1);
  object->release();
  // The pointer dangles now; isLive() looks it up as an address without reading through it.
  EXPECT_FALSE(TaskAllocatorProbe::isLive(object));
  EXPECT_EQ(TaskAllocatorProbe::foreignFrees(), foreignBefore);
}

// The count goes 1, 2, 1, 0, and the block is gone only at 0.
TEST_F(FixtureModuleTest, OnlyTheSecondOfTwoReleasesEndsTheObject) {
  FixtureObject* object = newObject();
  ASSERT_NE(object, nullptr);
  object->addRef();
  EXPECT_EQ(object->addRef(), 2);
  object->release();
  EXPECT_TRUE(TaskAllocatorProbe::isLive(object));
  object->release();
  EXPECT_FALSE(TaskAllocatorProbe::isLive(object));
}

TEST_F(FixtureModuleTest, TwoCallsMakeTwoObjectsWithCountsOfTheirOwn) {
  FixtureObject* first = newObject();
  FixtureObject* second = newObject();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->addRef(), 1);
  EXPECT_EQ(first->addRef(), 2);
  // A count shared by both objects would answer 3 here.
  EXPECT_EQ(second->addRef(), 1);
  second->release();
  EXPECT_FALSE(TaskAllocatorProbe::isLive(second));
  EXPECT_TRUE(TaskAllocatorProbe::isLive(first));
  first->release();
  first->release();
  EXPECT_FALSE(TaskAllocatorProbe::isLive(first));
}

// Ids that differ from the page interface id, null included: no object and no
// allocation.
class FixtureModuleOtherIdTest : public FixtureModuleTest,
                                 public ::testing::WithParamInterface<const WideChar*> {};

TEST_P(FixtureModuleOtherIdTest, YieldsNullAndAllocatesNothing) {
  // allocations() only grows, so it also shows a block that was made and freed again, which
  // liveBlocks() would miss.
  const std::int64_t allocationsBefore = TaskAllocatorProbe::allocations();
  EXPECT_EQ(getInterface(GetParam()), nullptr);
  EXPECT_EQ(TaskAllocatorProbe::allocations(), allocationsBefore);
}

// A lower-case p, a letter short, a letter too many, no letters and null: a compare that ignored
// case or looked only at a common prefix would let one through.
INSTANTIATE_TEST_SUITE_P(Ids, FixtureModuleOtherIdTest,
                         ::testing::Values(ZU_WIDE("zu.variable.dialog.page"),
                                           ZU_WIDE("zu.variable.dialog.Pag"),
                                           ZU_WIDE("zu.variable.dialog.Pages"), ZU_WIDE(""),
                                           nullptr));

TEST_F(FixtureModuleTest, FailedAllocationInTheModuleRaisesBadAllocation) {
  // With the default of 0 the very next allocation fails. The guard ends with the test body, so
  // the allocator works again when TearDown unloads the module.
  ScopedAllocationFailure failing;
  try {
    getInterface(kPageInterfaceId);
    FAIL() << "an object was made without memory";
  } catch (const std::bad_alloc& error) {
    // The exception crosses from the module into the test and keeps its own text; the
    // std::bad_alloc of libstdc++ would say "std::bad_alloc".
    EXPECT_STREQ(error.what(), "bad allocation");
  }
}

TEST_F(FixtureModuleTest, BlockFromTheModuleIsFreedByTheCaller) {
  FixtureObject* object = newObject();
  ASSERT_NE(object, nullptr);
  object->addRef();
  const std::int64_t foreignBefore = TaskAllocatorProbe::foreignFrees();
  WideChar* text = object->copyTitle();
  // The object goes first: the copied title must not depend on it.
  object->release();
  // Asserted, since the next line reads through the pointer.
  ASSERT_TRUE(TaskAllocatorProbe::isLive(text));
  EXPECT_EQ(WideString(text), WideString(ZU_WIDE("Fixture title")));
  // 13 characters and the terminator at 2 bytes each make 28 bytes.
  EXPECT_EQ(TaskAllocatorProbe::blockSize(text), 2 * (WideString(text).size() + 1));
  CoTaskMemFree(text);
  EXPECT_FALSE(TaskAllocatorProbe::isLive(text));
  EXPECT_EQ(TaskAllocatorProbe::foreignFrees(), foreignBefore);
}

TEST_F(FixtureModuleTest, ModuleReplacesTheCallersStringInPlace) {
  FixtureObject* object = newObject();
  ASSERT_NE(object, nullptr);
  object->addRef();
  const std::int64_t liveBefore = TaskAllocatorProbe::liveBlocks();
  const std::int64_t foreignBefore = TaskAllocatorProbe::foreignFrees();
  {
    // value ends with this inner block, so its memory is given back before the counts are
    // compared.
    DLLString value;
    // Kept to be looked up as an address; after fill() it must not be read through.
    const char* callersBlock = value.begin;
    object->fill(value);
    EXPECT_FALSE(TaskAllocatorProbe::isLive(callersBlock));
    EXPECT_STREQ(value.c_str(), "filled in by the fixture");
    // No spare room: the block holds 24 characters and the terminator, 25 bytes.
    EXPECT_EQ(value.capacityEnd, value.end);
    EXPECT_EQ(TaskAllocatorProbe::blockSize(value.begin), sizeof("filled in by the fixture"));
  }
  EXPECT_EQ(TaskAllocatorProbe::liveBlocks(), liveBefore);
  EXPECT_EQ(TaskAllocatorProbe::foreignFrees(), foreignBefore);
  object->release();
}

TEST_F(FixtureModuleTest, UnloadDestroysTheTitleBuiltOnFirstUse) {
  FixtureObject* object = newObject();
  ASSERT_NE(object, nullptr);
  object->addRef();
  const WideChar* titleBlock = object->title()->c_str();
  // The same address twice: the title is built once and then reused.
  EXPECT_EQ(object->title()->c_str(), titleBlock);
  object->release();
  // The title outlives the object. Without this check, a title kept outside the task allocator
  // would pass the last expectation for nothing.
  ASSERT_TRUE(TaskAllocatorProbe::isLive(titleBlock));
  // Unloading runs the destructors of the module's statics, the title's among them.
  ASSERT_TRUE(unload());
  EXPECT_FALSE(TaskAllocatorProbe::isLive(titleBlock));
}

// Without a call of title() there is nothing to destroy: freeing a tracked block would lower the
// live count, and freeing an unknown one would raise the foreign count.
TEST_F(FixtureModuleTest, UnloadWithoutTitleFreesNothing) {
  const std::int64_t liveBefore = TaskAllocatorProbe::liveBlocks();
  const std::int64_t foreignBefore = TaskAllocatorProbe::foreignFrees();
  ASSERT_TRUE(unload());
  EXPECT_EQ(TaskAllocatorProbe::liveBlocks(), liveBefore);
  EXPECT_EQ(TaskAllocatorProbe::foreignFrees(), foreignBefore);
}

}  // namespace
