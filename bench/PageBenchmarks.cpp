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
#include "bench/FirstPaint.h"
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
using zu::bench::makePage;
using zu::bench::timeEach;
using zu::bench::TwoVariables;
using zu::variable::TypeHandle;
using zu::variable::dialog::QtPage;
namespace baseline = zu::bench::baseline;

constexpr int kNumeric = 1;
constexpr int kText = 11;
constexpr int kOther = 0;
constexpr std::size_t kChoices = 4;  // the host's formats, unless a benchmark sets more
constexpr std::size_t kStoredChoice = kChoices - 1;

TypeHandle typeOf(int kind) { return TypeHandle{static_cast<std::uint32_t>(kind)}; }

bool moduleLoaded(benchmark::State& state) {
  if (zu::bench::pageFactory() == nullptr) {
    fail(state, zu::bench::pageFactoryError());
    return false;
  }
  return true;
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

// One frame at 60 Hz: what the dialog may take before a user sees it lag.
constexpr double kFrameSeconds = 1.0 / 60.0;

// Opens the page and Qt's floor for it again and again, each in a new
// container: GetInterface, addRef, createWidgets (or the floor's tree), load,
// then `show` on the container, all timed. `show` returns whether the
// container reached the state it waits for, which is checked once before the
// timing.
template <typename Show>
void openAgainstFloor(benchmark::State& state, BenchPropertySet& variable, std::size_t values,
                      Show show) {
  if (!moduleLoaded(state)) {
    return;
  }
  BenchDialogHost host(values);
  std::unique_ptr<BenchContainer> pageContainer;
  std::unique_ptr<BenchContainer> qtContainer;
  QtPage* page = nullptr;
  bool shown = true;
  const auto openPage = [&] {
    pageContainer = std::make_unique<BenchContainer>(&host);
    page = makePage(*pageContainer);
    page->load(&variable);
    shown = show(*pageContainer) && shown;
  };
  const auto openFloor = [&] {
    qtContainer = std::make_unique<BenchContainer>(&host);
    baseline::loadPage(baseline::buildPage(qtContainer.get(), &host), &host, &variable);
    shown = show(*qtContainer) && shown;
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
  if (!shown) {
    fail(state, "the container was never painted");
    return;
  }
  const zu::bench::Comparison result = compareWithFloor(state, openPage, openFloor, close);
  state.counters["frames"] = result.subject.secondsPerRun() / kFrameSeconds;
}

// The open up to the container's first layout: what the page builds and
// loads, without painting.
void BM_PageOpen(benchmark::State& state) {
  BenchPropertySet variable(typeOf(static_cast<int>(state.range(0))));
  openAgainstFloor(state, variable, kChoices, [](QWidget& container) {
    showLaidOut(container);
    return true;
  });
}
BENCHMARK(BM_PageOpen)
    ->ArgName("kind")
    ->Arg(kNumeric)
    ->Arg(kText)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The open up to the first complete paint of the container, as a user waits
// for it, with the host's enumeration of formats at the size given. The stored
// format is the last one, so that the load walks the whole list.
void BM_PageOpenPainted(benchmark::State& state) {
  const auto values = static_cast<std::size_t>(state.range(1));
  TwoVariables variables(static_cast<int>(state.range(0)), values - 1);
  openAgainstFloor(state, *variables.next(), values, zu::bench::FirstPaint::showAndPaint);
}
BENCHMARK(BM_PageOpenPainted)
    ->ArgNames({"kind", "values"})
    ->Args({kNumeric, kChoices})
    ->Args({kText, 10})
    ->Args({kText, 1000})
    ->Args({kText, 100000})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// createWidgets on its own, into a new container, against the floor's tree.
void BM_PageCreateWidgets(benchmark::State& state) {
  if (!moduleLoaded(state)) {
    return;
  }
  BenchDialogHost host;
  std::unique_ptr<BenchContainer> pageContainer;
  std::unique_ptr<BenchContainer> qtContainer;
  QtPage* page = nullptr;
  const auto prepare = [&] {
    pageContainer = std::make_unique<BenchContainer>(&host);
    qtContainer = std::make_unique<BenchContainer>(&host);
    page = zu::bench::pageFactory()(zu::variable::dialog::kPageInterfaceId);
    page->addRef();
  };
  const auto close = [&] {
    page->release();
    pageContainer.reset();
    qtContainer.reset();
  };
  prepare();
  compareWithFloor(
      state, [&] { page->createWidgets(pageContainer.get()); },
      [&] { baseline::buildPage(qtContainer.get(), &host); },
      [&] {
        close();
        prepare();
      });
  close();
}
BENCHMARK(BM_PageCreateWidgets)->UseManualTime()->Unit(benchmark::kMicrosecond);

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
// should make the page save, which is checked once before the timing. Events
// that make the page save are timed against the floor's answer to the same
// event on a variable of its own, changed alike.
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
    if (!saves) {
      countEach(state, deliver);
      return;
    }
    // The page switched panes: Qt has layouts to redo, on both sides.
    BenchPropertySet floorVariable(variable.type);
    baseline::loadPage(pages.qt, &pages.host, &floorVariable);
    compareWithFloor(state, deliver, [&] {
      prepare(floorVariable);
      baseline::followTypeChange(pages.qt, &pages.host, &floorVariable);
    });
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
BENCHMARK(BM_PageEventSwitch)->UseManualTime()->Unit(benchmark::kMicrosecond);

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
