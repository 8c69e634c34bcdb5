// The page as the dialog drives it, through the built module: opening it
// against Qt's floor for the same tree, loading and saving against the widget
// updates and property calls they are made of, events, and the steady-state
// answers that must allocate nothing.
#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <memory>

#include "bench/BenchContainer.h"
#include "bench/BenchDialogHost.h"
#include "bench/BenchEvent.h"
#include "bench/BenchPropertySet.h"
#include "bench/Measure.h"
#include "bench/PageModule.h"
#include "bench/QtBaseline.h"
#include "bench/Stage.h"
#include "bench/TwoVariables.h"
#include "boundary/PageInterfaceId.h"

namespace {

using zu::bench::BenchContainer;
using zu::bench::BenchDialogHost;
using zu::bench::BenchEvent;
using zu::bench::BenchPropertySet;
using zu::bench::compareWithFloor;
using zu::bench::countEach;
using zu::bench::fail;
using zu::bench::timeEach;
using zu::bench::TwoVariables;
using zu::variable::TypeHandle;
using zu::variable::dialog::QtPage;
namespace baseline = zu::bench::baseline;

constexpr int kNumeric = 1;
constexpr int kText = 11;
constexpr int kOther = 0;
constexpr std::size_t kStoredChoice = 3;  // of the host's four

TypeHandle typeOf(int kind) { return TypeHandle{static_cast<std::uint32_t>(kind)}; }

bool moduleLoaded(benchmark::State& state) {
  if (zu::bench::pageFactory() == nullptr) {
    fail(state, zu::bench::pageFactoryError());
    return false;
  }
  return true;
}

// What the dialog does first: GetInterface, addRef, createWidgets.
QtPage* makePage(BenchContainer& container) {
  QtPage* page = zu::bench::pageFactory()(zu::variable::dialog::kPageInterfaceId);
  page->addRef();
  page->createWidgets(&container);
  return page;
}

void showLaidOut(QWidget& container) {
  zu::bench::showInactive(container);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// A page opened and Qt's floor for it, each in a container of its own, shown
// side by side in one window.
class OpenPages {
 public:
  OpenPages()
      : pageContainer(std::make_unique<BenchContainer>(&host)),
        qtContainer(std::make_unique<BenchContainer>(&host)),
        page(makePage(*pageContainer)),
        qt(baseline::buildPage(qtContainer.get(), &host)) {
    stage.add(*pageContainer);
    stage.add(*qtContainer);
    stage.show();
  }
  ~OpenPages() { page->release(); }
  OpenPages(const OpenPages&) = delete;
  OpenPages& operator=(const OpenPages&) = delete;

  bool built(benchmark::State& state) const {
    if (pageContainer->layout() == nullptr) {
      fail(state, "createWidgets built no widget tree");
      return false;
    }
    return true;
  }

  zu::bench::Stage stage;
  BenchDialogHost host;
  std::unique_ptr<BenchContainer> pageContainer;
  std::unique_ptr<BenchContainer> qtContainer;
  QtPage* page;
  baseline::PageWidgets qt;
};

void BM_PageOpen(benchmark::State& state) {
  if (!moduleLoaded(state)) {
    return;
  }
  BenchDialogHost host;
  BenchPropertySet variable(typeOf(static_cast<int>(state.range(0))));
  std::unique_ptr<BenchContainer> pageContainer;
  std::unique_ptr<BenchContainer> qtContainer;
  QtPage* page = nullptr;
  const auto openPage = [&] {
    pageContainer = std::make_unique<BenchContainer>(&host);
    page = makePage(*pageContainer);
    page->load(&variable);
    showLaidOut(*pageContainer);
  };
  const auto openFloor = [&] {
    qtContainer = std::make_unique<BenchContainer>(&host);
    baseline::loadPage(baseline::buildPage(qtContainer.get(), &host), &host, &variable);
    showLaidOut(*qtContainer);
  };
  const auto close = [&] {
    page->release();
    pageContainer.reset();
    qtContainer.reset();
  };
  openPage();
  const bool built = pageContainer->layout() != nullptr;
  openFloor();
  close();
  if (!built) {
    fail(state, "createWidgets built no widget tree");
    return;
  }
  compareWithFloor(state, openPage, openFloor, close);
}
BENCHMARK(BM_PageOpen)
    ->ArgName("kind")
    ->Arg(kNumeric)
    ->Arg(kText)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Runs the benchmark on a page opened and shown next to its floor, unless the
// module or the page's widget tree is missing.
template <typename Run>
void onOpenPages(benchmark::State& state, Run run) {
  if (!moduleLoaded(state)) {
    return;
  }
  OpenPages pages;
  if (pages.built(state)) {
    run(pages);
  }
}

void BM_PageLoad(benchmark::State& state) {
  onOpenPages(state, [&](OpenPages& pages) {
    TwoVariables variables(static_cast<int>(state.range(0)), kStoredChoice);
    BenchPropertySet* variable = variables.next();
    compareWithFloor(
        state, [&] { pages.page->load(variable); },
        [&] { baseline::loadPage(pages.qt, &pages.host, variable); },
        [&] { variable = variables.next(); });
  });
}
BENCHMARK(BM_PageLoad)->ArgName("kind")->Arg(kNumeric)->Arg(kText)->Arg(kOther)->UseManualTime();

void BM_PageSave(benchmark::State& state) {
  onOpenPages(state, [&](OpenPages& pages) {
    TwoVariables variables(static_cast<int>(state.range(0)), kStoredChoice);
    BenchPropertySet* loaded = variables.next();
    pages.page->load(loaded);
    baseline::loadPage(pages.qt, &pages.host, loaded);
    BenchPropertySet target;
    compareWithFloor(
        state, [&] { pages.page->save(&target, true); },
        [&] { baseline::savePage(pages.qt, &pages.host, &target, true); });
  });
}
BENCHMARK(BM_PageSave)->ArgName("kind")->Arg(kNumeric)->Arg(kText)->Arg(kOther)->UseManualTime();

// Delivers events of the given kind, through the listener the page registered
// with the host, about a numeric variable the page has loaded. Before each
// event `prepare` may change the variable; `saves` tells whether the events
// should make the page save, which is checked once before the timing.
template <typename Prepare>
void deliverEvents(benchmark::State& state, int eventKind, bool saves, Prepare prepare) {
  onOpenPages(state, [&](OpenPages& pages) {
    zu::variable::dialog::EventListener* listener = pages.host.listener();
    if (listener == nullptr) {
      fail(state, "the page registered no event listener");
      return;
    }
    BenchPropertySet variable(typeOf(kNumeric));
    pages.page->load(&variable);
    BenchEvent event(eventKind, &variable);
    const auto deliver = [&] {
      prepare(variable);
      listener->handleEvent(&event);
    };
    variable.logEvents.reset();
    deliver();
    if (variable.logEvents.has_value() != saves) {
      fail(state, saves ? "the event made the page save nothing" : "the event made the page save");
      return;
    }
    variable.logEvents = true;
    if (saves) {
      timeEach(state, deliver);  // the page switched panes: Qt has layouts to redo
    } else {
      countEach(state, deliver);
    }
  });
}

void BM_PageEventOtherKind(benchmark::State& state) {
  deliverEvents(state, 2, false, [](BenchPropertySet&) {});
}
BENCHMARK(BM_PageEventOtherKind);

// A type change that calls for the pane already on show: nothing to do.
void BM_PageEventUnchanged(benchmark::State& state) {
  deliverEvents(state, 1, false, [](BenchPropertySet& variable) { variable.type = typeOf(kText); });
}
BENCHMARK(BM_PageEventUnchanged);

// Every event flips the type between numeric and other, so that each one
// switches the outer pane and makes the page load and save.
void BM_PageEventSwitch(benchmark::State& state) {
  deliverEvents(state, 1, true, [](BenchPropertySet& variable) {
    variable.type = typeOf(variable.type == typeOf(kNumeric) ? kOther : kNumeric);
  });
}
BENCHMARK(BM_PageEventSwitch)->UseManualTime();

// The answers the dialog asks for again and again; after the first call they
// must allocate nothing.
template <typename Answer>
void steadyState(benchmark::State& state, Answer answer) {
  if (!moduleLoaded(state)) {
    return;
  }
  QtPage* page = zu::bench::pageFactory()(zu::variable::dialog::kPageInterfaceId);
  page->addRef();
  benchmark::DoNotOptimize(answer(page));
  countEach(state, [&] { benchmark::DoNotOptimize(answer(page)); });
  page->release();
}

void BM_PageTitle(benchmark::State& state) {
  steadyState(state, [](QtPage* page) { return page->title(); });
}
BENCHMARK(BM_PageTitle);

void BM_PageGroupNames(benchmark::State& state) {
  steadyState(state, [](QtPage* page) { return page->groupNames(); });
}
BENCHMARK(BM_PageGroupNames);

void BM_PageSecondaryGroupNames(benchmark::State& state) {
  steadyState(state, [](QtPage* page) { return page->secondaryGroupNames(); });
}
BENCHMARK(BM_PageSecondaryGroupNames);

}  // namespace
