// libFuzzer entry points: every input is one page in one fake dialog, driven
// by PageScenario. After each input every task-allocator block must be back.
#include <fuzzer/FuzzedDataProvider.h>

#include <QApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "page/LoggingPage.h"
#include "tests/fuzz/PageScenario.h"
#include "tests/support/TaskAllocatorProbe.h"

using zu::testing::TaskAllocatorProbe;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication application(*argc, *argv);
  // The module-wide title and group list live for the whole run.
  auto* page = new zu::variable::dialog::plugins::LoggingPage();
  page->addRef();
  page->title();
  page->groupNames();
  page->release();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::int64_t liveBefore = TaskAllocatorProbe::liveBlocks();
  const std::int64_t foreignBefore = TaskAllocatorProbe::foreignFrees();
  {
    FuzzedDataProvider input(data, size);
    zu::testing::PageScenario scenario(input);
    scenario.run();
  }
  // Widgets Qt let go of during the input go now, not in some later input.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  if (TaskAllocatorProbe::liveBlocks() != liveBefore ||
      TaskAllocatorProbe::foreignFrees() != foreignBefore) {
    std::fprintf(stderr,
                 "task-allocator blocks: %lld live before, %lld after; %lld foreign frees\n",
                 static_cast<long long>(liveBefore),
                 static_cast<long long>(TaskAllocatorProbe::liveBlocks()),
                 static_cast<long long>(TaskAllocatorProbe::foreignFrees() - foreignBefore));
    std::abort();
  }
  return 0;
}
