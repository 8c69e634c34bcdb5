// What a variable costs the page as the host's enumeration of formats grows:
// at 1,000 formats against 20, numeric, text and custom-kind variables in the
// plant's mix. The two sizes run side by side, one variable of each per
// iteration, so that "ratio" is the cost at 1,000 over the cost at 20.
#include <array>
#include <cstddef>
#include <memory>

#include "bench/BenchContainer.h"
#include "bench/BenchDialogHost.h"
#include "bench/BenchPropertySet.h"
#include "bench/Measure.h"
#include "bench/PageModule.h"

namespace {

using zu::bench::BenchContainer;
using zu::bench::BenchDialogHost;
using zu::bench::BenchPropertySet;
using zu::bench::compareWithFloor;
using zu::bench::fail;
using zu::bench::makePage;
using zu::variable::TypeHandle;
using zu::variable::dialog::QtPage;

constexpr std::size_t kFewFormats = 20;

// The plant's mix of every ten variables: four numeric, four text, two
// custom-kind. A text variable stores the formats in turn, so that over a run
// the stored format stands anywhere in the list, as in a plant's file.
class PlantMix {
 public:
  explicit PlantMix(std::size_t formats) : formats(formats) {
    for (std::size_t place = 0; place < variables.size(); ++place) {
      const std::uint32_t kind = place < 4 ? 1 : place < 8 ? 11 : 20;
      variables[place].type = TypeHandle{kind};
      variables[place].logEvents = place % 3 == 0;
    }
  }

  BenchPropertySet* current() { return &variables[place]; }

  void advance() {
    place = (place + 1) % variables.size();
    if (variables[place].type == TypeHandle{11}) {
      nextFormat = (nextFormat + 1) % formats;
      variables[place].logFormat = BenchDialogHost::choiceText(nextFormat);
    }
  }

 private:
  std::size_t formats;
  std::array<BenchPropertySet, 10> variables;
  std::size_t place = 0;
  std::size_t nextFormat = 0;
};

// One side of the comparison: a host with its formats, the plant's variables
// for it and, where the run keeps one, its page.
struct Side {
  Side(std::size_t formats, bool keepPage) : host(formats), mix(formats) {
    if (keepPage) {
      container = std::make_unique<BenchContainer>(&host);
      page = makePage(*container);
    }
  }
  ~Side() {
    if (page != nullptr) {
      page->release();
    }
  }
  Side(const Side&) = delete;
  Side& operator=(const Side&) = delete;

  BenchDialogHost host;
  PlantMix mix;
  std::unique_ptr<BenchContainer> container;
  QtPage* page = nullptr;
};

template <typename Variable>
void compareFormatCounts(benchmark::State& state, bool keepPage, Variable&& variable) {
  if (zu::bench::pageFactory() == nullptr) {
    fail(state, zu::bench::pageFactoryError());
    return;
  }
  Side many(static_cast<std::size_t>(state.range(0)), keepPage);
  Side few(kFewFormats, keepPage);
  compareWithFloor(
      state, [&] { variable(many); }, [&] { variable(few); },
      [&] {
        many.mix.advance();
        few.mix.advance();
      });
}

// A page opened for the variable, loaded, saved and released, the container
// with it: what a headless run does for each variable when it builds a page
// for each.
void BM_VariableOnNewPage(benchmark::State& state) {
  compareFormatCounts(state, false, [](Side& side) {
    BenchContainer container(&side.host);
    QtPage* page = makePage(container);
    page->load(side.mix.current());
    page->save(side.mix.current(), true);
    page->release();
  });
}
BENCHMARK(BM_VariableOnNewPage)
    ->ArgName("formats")
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The variable loaded into and saved from one page kept for the run, as the
// dialog keeps its page while the user moves between variables.
void BM_VariableOnKeptPage(benchmark::State& state) {
  compareFormatCounts(state, true, [](Side& side) {
    side.page->load(side.mix.current());
    side.page->save(side.mix.current(), true);
  });
}
BENCHMARK(BM_VariableOnKeptPage)
    ->ArgName("formats")
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
