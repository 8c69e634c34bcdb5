// Each pane's load and save against the widget updates and property calls
// they are made of, on bare Qt widgets with the same settings.
#include <memory>

#include "bench/BenchDialogHost.h"
#include "bench/BenchPropertySet.h"
#include "bench/Measure.h"
#include "bench/QtBaseline.h"
#include "bench/Stage.h"
#include "bench/TwoVariables.h"
#include "panes/AnalogPane.h"
#include "panes/CustomPane.h"
#include "panes/StringPane.h"

namespace {

using zu::bench::BenchDialogHost;
using zu::bench::BenchPropertySet;
using zu::bench::compareWithFloor;
using zu::bench::TwoVariables;
using zu::variable::VariablePropertySet;
namespace baseline = zu::bench::baseline;
namespace plugins = zu::variable::dialog::plugins;

// Both benchmarks hand this to TwoVariables, so loads and saves are measured on variables made
// alike.
constexpr std::size_t kStoredChoice = 3;

// The three kinds are sets of static members that ShownPanes and the benchmarks take as a template
// parameter, so a new kind needs kind, pane, bare, load and save under these names. Both pane and
// bare take the host even where they ignore it, so that one call fits every kind.
struct Analog {
  static constexpr int kind = 1;
  static std::unique_ptr<plugins::AnalogPane> pane(BenchDialogHost&) {
    return std::make_unique<plugins::AnalogPane>(nullptr);
  }
  static baseline::AnalogWidgets bare(BenchDialogHost&) { return baseline::buildAnalogPane(); }
  static constexpr auto load = &baseline::loadAnalog;
  static constexpr auto save = &baseline::saveAnalog;
};

struct String {
  static constexpr int kind = 11;
  static std::unique_ptr<plugins::StringPane> pane(BenchDialogHost& host) {
    return std::make_unique<plugins::StringPane>(&host, nullptr);
  }
  static baseline::StringWidgets bare(BenchDialogHost& host) {
    return baseline::buildStringPane(&host);
  }
  static constexpr auto load = &baseline::loadString;
  static constexpr auto save = &baseline::saveString;
};

struct Custom {
  static constexpr int kind = 0;
  static std::unique_ptr<plugins::CustomPane> pane(BenchDialogHost&) {
    return std::make_unique<plugins::CustomPane>(nullptr);
  }
  static baseline::CustomWidgets bare(BenchDialogHost&) { return baseline::buildCustomPane(); }
  static constexpr auto load = &baseline::loadCustom;
  static constexpr auto save = &baseline::saveCustom;
};

// One pane of each kind, shown: the pane under test and its bare twin.
template <typename Kind>
struct ShownPanes {
  ShownPanes() {
    stage.add(*pane);
    stage.add(*bare.pane);
    stage.show();
  }

  zu::bench::Stage stage;
  // Declared before pane and bare because their initialisers use it. Members are destroyed in
  // reverse order, so it also outlives both panes.
  BenchDialogHost host;
  decltype(Kind::pane(host)) pane = Kind::pane(host);
  decltype(Kind::bare(host)) bare = Kind::bare(host);
  // Takes ownership of the widget that bare holds by plain pointer. As the last member it is
  // destroyed first, so the widget goes before the host and the stage.
  std::unique_ptr<QWidget> bareOwner{bare.pane};
};

template <typename Kind>
void BM_PaneLoad(benchmark::State& state) {
  ShownPanes<Kind> panes;
  TwoVariables variables(Kind::kind, kStoredChoice);
  BenchPropertySet* variable = variables.next();
  // The lambdas share variable by reference: once the last one has moved it on, the pane and its
  // twin both load the new one.
  compareWithFloor(
      state, [&] { panes.pane->load(variable); }, [&] { Kind::load(panes.bare, variable); },
      [&] { variable = variables.next(); });
}
BENCHMARK_TEMPLATE(BM_PaneLoad, Analog)->UseManualTime();
BENCHMARK_TEMPLATE(BM_PaneLoad, String)->UseManualTime();
BENCHMARK_TEMPLATE(BM_PaneLoad, Custom)->UseManualTime();

template <typename Kind>
void BM_PaneSave(benchmark::State& state) {
  ShownPanes<Kind> panes;
  TwoVariables variables(Kind::kind, kStoredChoice);
  BenchPropertySet* loaded = variables.next();
  // Both sides are loaded from one property set before the measurement, so their saves start from
  // the same settings.
  panes.pane->load(loaded);
  Kind::load(panes.bare, loaded);
  // Built once, outside the measurement, and written by the saves of both sides in every
  // iteration.
  BenchPropertySet target;
  compareWithFloor(
      state, [&] { panes.pane->save(&target); }, [&] { Kind::save(panes.bare, &target); });
}
BENCHMARK_TEMPLATE(BM_PaneSave, Analog)->UseManualTime();
BENCHMARK_TEMPLATE(BM_PaneSave, String)->UseManualTime();
BENCHMARK_TEMPLATE(BM_PaneSave, Custom)->UseManualTime();

}  // namespace
