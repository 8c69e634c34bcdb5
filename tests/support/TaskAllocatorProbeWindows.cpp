// The probe on Windows: the test executable leaves CoTaskMemAlloc and
// CoTaskMemFree to the system and watches them through a malloc spy, which the
// system calls around every allocation and free of the task allocator, from any
// module of the process.
#include <objbase.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

#include "tests/support/TaskAllocatorProbe.h"

namespace {

// What a Pre call hands on to its Post call, on the thread that allocates.
thread_local SIZE_T pendingSize = 0;
thread_local void* pendingBlock = nullptr;

class ProbeSpy final : public IMallocSpy {
 public:
  // The spy is registered before main, so that no block of the test escapes it.
  ProbeSpy() {
    const HRESULT result = CoRegisterMallocSpy(this);
    if (FAILED(result)) {
      std::fprintf(stderr, "CoRegisterMallocSpy failed: 0x%08lx\n",
                   static_cast<unsigned long>(result));
      std::abort();
    }
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (IsEqualIID(id, __uuidof(IUnknown)) || IsEqualIID(id, __uuidof(IMallocSpy))) {
      *object = static_cast<IMallocSpy*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // The spy lives as long as the process: the count means nothing.
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  // Returning 0 for a non-zero request makes the allocation fail.
  SIZE_T STDMETHODCALLTYPE PreAlloc(SIZE_T size) override {
    std::lock_guard<std::mutex> lock(mutex);
    if (successesLeft == 0) {
      return 0;
    }
    if (successesLeft > 0) {
      --successesLeft;
    }
    pendingSize = size;
    return size;
  }

  void* STDMETHODCALLTYPE PostAlloc(void* block) override {
    if (block == nullptr) {
      return nullptr;
    }
    std::lock_guard<std::mutex> lock(mutex);
    ++allocations;
    live[block] = pendingSize;
    return block;
  }

  // A block the probe does not hold is counted and left alone (the system is
  // asked to free null), rather than corrupt the heap.
  void* STDMETHODCALLTYPE PreFree(void* block, BOOL /*spied*/) override {
    std::lock_guard<std::mutex> lock(mutex);
    if (live.erase(block) == 0) {
      ++foreignFrees;
      return nullptr;
    }
    return block;
  }
  void STDMETHODCALLTYPE PostFree(BOOL /*spied*/) override {}

  // Nothing under test reallocates; a moved block keeps being tracked.
  SIZE_T STDMETHODCALLTYPE PreRealloc(void* block, SIZE_T size, void** request,
                                      BOOL /*spied*/) override {
    pendingBlock = block;
    pendingSize = size;
    *request = block;
    return size;
  }
  void* STDMETHODCALLTYPE PostRealloc(void* block, BOOL /*spied*/) override {
    std::lock_guard<std::mutex> lock(mutex);
    if (block != nullptr || pendingSize == 0) {
      live.erase(pendingBlock);
    }
    if (block != nullptr) {
      live[block] = pendingSize;
    }
    return block;
  }

  void* STDMETHODCALLTYPE PreGetSize(void* block, BOOL /*spied*/) override { return block; }
  SIZE_T STDMETHODCALLTYPE PostGetSize(SIZE_T size, BOOL /*spied*/) override { return size; }
  void* STDMETHODCALLTYPE PreDidAlloc(void* block, BOOL /*spied*/) override { return block; }
  int STDMETHODCALLTYPE PostDidAlloc(void* /*block*/, BOOL /*spied*/, int answer) override {
    return answer;
  }
  void STDMETHODCALLTYPE PreHeapMinimize() override {}
  void STDMETHODCALLTYPE PostHeapMinimize() override {}

  // Refcount stress tests free from several threads at once; the system may
  // call the spy from any of them.
  std::mutex mutex;
  std::unordered_map<const void*, std::size_t> live;  // block -> size asked for
  std::int64_t allocations = 0;
  std::int64_t foreignFrees = 0;
  std::int64_t successesLeft = -1;  // negative: never fail
};

ProbeSpy* spy = nullptr;

// Registers the spy before any other static of the executable is built. The
// spy is never destroyed: frees may come at exit.
struct SpyRegistration {
  SpyRegistration() { spy = new ProbeSpy(); }
};
__attribute__((init_priority(101))) const SpyRegistration registration;

}  // namespace

namespace zu::testing {

std::int64_t TaskAllocatorProbe::liveBlocks() {
  std::lock_guard<std::mutex> lock(spy->mutex);
  return static_cast<std::int64_t>(spy->live.size());
}

std::int64_t TaskAllocatorProbe::allocations() {
  std::lock_guard<std::mutex> lock(spy->mutex);
  return spy->allocations;
}

bool TaskAllocatorProbe::isLive(const void* block) {
  std::lock_guard<std::mutex> lock(spy->mutex);
  return spy->live.count(block) != 0;
}

std::size_t TaskAllocatorProbe::blockSize(const void* block) {
  std::lock_guard<std::mutex> lock(spy->mutex);
  const auto found = spy->live.find(block);
  return found != spy->live.end() ? found->second : 0;
}

std::int64_t TaskAllocatorProbe::foreignFrees() {
  std::lock_guard<std::mutex> lock(spy->mutex);
  return spy->foreignFrees;
}

void TaskAllocatorProbe::failAfter(std::int64_t successes) {
  std::lock_guard<std::mutex> lock(spy->mutex);
  spy->successesLeft = successes;
}

void TaskAllocatorProbe::failNever() { failAfter(-1); }

}  // namespace zu::testing
