// The string pane with 10 to 100,000 formats: building its list and finding
// the stored value, per value, against the same work on a bare combo box.
#include <QComboBox>
#include <QStringList>
#include <memory>

#include "bench/BenchDialogHost.h"
#include "bench/BenchPropertySet.h"
#include "bench/Measure.h"
#include "bench/QtBaseline.h"
#include "bench/TwoVariables.h"
#include "panes/StringPane.h"

namespace {

using zu::bench::BenchDialogHost;
using zu::bench::BenchPropertySet;
using zu::bench::compareWithFloor;
using zu::bench::Comparison;
using zu::bench::fail;
using zu::bench::TwoVariables;
namespace baseline = zu::bench::baseline;
namespace plugins = zu::variable::dialog::plugins;

// Seconds and heap allocations per value, of the pane and of the floor.
void reportPerValue(benchmark::State& state, const Comparison& result) {
  const auto values = static_cast<double>(state.range(0));
  const auto perValue = [values](const zu::bench::Tally& tally, double total) {
    return tally.runs() > 0 ? total / static_cast<double>(tally.runs()) / values : 0.0;
  };
  state.counters["per_value"] = result.subject.secondsPerRun() / values;
  state.counters["qt_per_value"] = result.floor.secondsPerRun() / values;
  state.counters["heap_per_value"] =
      perValue(result.subject, static_cast<double>(result.subject.usage().heap));
  state.counters["qt_heap_per_value"] =
      perValue(result.floor, static_cast<double>(result.floor.usage().heap));
}

// The item texts of the combo box in the widget.
QStringList itemTexts(const QWidget& widget) {
  QStringList texts;
  if (const auto* box = widget.findChild<QComboBox*>()) {
    for (int index = 0; index < box->count(); ++index) {
      texts.append(box->itemText(index));
    }
  }
  return texts;
}

// The floor must make the same item texts as the pane, byte order mark and
// all, or it would time other work.
bool sameItemTexts(benchmark::State& state, BenchDialogHost& host) {
  const plugins::StringPane pane(&host, nullptr);
  const std::unique_ptr<QWidget> bare(baseline::buildStringPane(&host).pane);
  if (itemTexts(pane).isEmpty() || itemTexts(pane) != itemTexts(*bare)) {
    fail(state, "the floor's item texts differ from the string pane's");
    return false;
  }
  return true;
}

void BM_StringPaneBuild(benchmark::State& state) {
  BenchDialogHost host(static_cast<std::size_t>(state.range(0)));
  if (!sameItemTexts(state, host)) {
    return;
  }
  std::unique_ptr<plugins::StringPane> pane;
  std::unique_ptr<QWidget> bare;
  const Comparison result = compareWithFloor(
      state, [&] { pane = std::make_unique<plugins::StringPane>(&host, nullptr); },
      [&] { bare.reset(baseline::buildStringPane(&host).pane); },
      [&] {
        pane.reset();
        bare.reset();
      });
  reportPerValue(state, result);
}
BENCHMARK(BM_StringPaneBuild)
    ->ArgName("values")
    ->Arg(10)
    ->Arg(1000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The stored format is the last of the list or the one before it, in turn: the
// lookup walks the whole list and the current item changes every time.
void BM_StringPaneLoad(benchmark::State& state) {
  const auto values = static_cast<std::size_t>(state.range(0));
  BenchDialogHost host(values);
  plugins::StringPane pane(&host, nullptr);
  const baseline::StringWidgets bare = baseline::buildStringPane(&host);
  const std::unique_ptr<QWidget> bareOwner(bare.pane);
  TwoVariables variables(11, values - 1);
  BenchPropertySet* variable = variables.next();
  const Comparison result = compareWithFloor(
      state, [&] { pane.load(variable); }, [&] { baseline::loadString(bare, variable); },
      [&] { variable = variables.next(); });
  reportPerValue(state, result);
}
BENCHMARK(BM_StringPaneLoad)
    ->ArgName("values")
    ->Arg(10)
    ->Arg(1000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
