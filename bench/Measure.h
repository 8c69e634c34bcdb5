#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class QWidget;

namespace zu::bench {

// What an operation cost besides time: heap allocations and task-allocator
// blocks of its own (the host's are not counted), and the boundary strings it
// handed to the host's property set.
struct Usage {
  std::int64_t heap = 0;
  std::int64_t task = 0;
  std::int64_t strings = 0;
};

Usage usageSoFar() noexcept;
Usage operator-(const Usage& after, const Usage& before) noexcept;
Usage& operator+=(Usage& total, const Usage& more) noexcept;

// Shows a top-level widget without making it the active window: a window
// shown later must not take focus from one shown earlier, or the two sides of
// a comparison would run with and without a focused editor.
void showInactive(QWidget& window);

// Delivers every event Qt has posted (layout requests, repaints), as the
// dialog's event loop does between two user actions. Without it they would
// pile up over a run and slow every later operation down.
void settle();

// Reports the benchmark as failed; the whole run then exits with status 1.
void fail(benchmark::State& state, const std::string& message);
bool anyFailed() noexcept;

// The running totals of one operation measured again and again.
class Tally {
 public:
  // Runs op once; returns the seconds it took. Allocations are counted outside
  // the clock readings, so they take no time from the operation.
  template <typename Op>
  double run(Op&& op) {
    const Usage before = usageSoFar();
    const auto start = std::chrono::steady_clock::now();
    op();
    const auto stop = std::chrono::steady_clock::now();
    total += usageSoFar() - before;
    const double elapsed = std::chrono::duration<double>(stop - start).count();
    seconds += elapsed;
    samples.push_back(elapsed);
    return elapsed;
  }

  double secondsPerRun() const { return runs() > 0 ? seconds / static_cast<double>(runs()) : 0.0; }
  // The median run: what a run takes when nothing else took the processor
  // away in the middle of it, as another process on a busy machine does.
  double medianSeconds() const;
  std::int64_t runs() const { return static_cast<std::int64_t>(samples.size()); }
  const Usage& usage() const { return total; }

 private:
  Usage total;
  double seconds = 0.0;
  std::vector<double> samples;
};

// Counters "heap", "task" and "strings" per run, with the prefix given.
void reportUsage(benchmark::State& state, const Usage& total, std::int64_t runs,
                 const std::string& prefix = "");

// Times the operation under test (the subject) against Qt's floor for the same
// work, alternating the two, one of each per iteration and each timed on its
// own, and an empty timed region beside them: what the clock readings cost
// themselves. After each iteration `between` runs untimed, and Qt settles. The
// benchmark's time is the subject's mean (it must use manual time); counters
// give the floor's mean time per run ("qt_time", in seconds), the empty
// region's median ("timer"), the ratio of the two sides' median runs net of
// the timer ("ratio") and of their means as measured ("mean_ratio"), and the
// allocations of both ("heap", "task", "strings" and "qt_heap", "qt_task",
// "qt_strings"). The totals of both sides are returned for counters of the
// caller's own.
struct Comparison {
  Tally subject;
  Tally floor;
  Tally timer;
};

// The counters "timer", "ratio" and "raw_ratio" of a comparison.
void reportRatio(benchmark::State& state, const Comparison& result);

template <typename Subject, typename Floor, typename Between>
Comparison compareWithFloor(benchmark::State& state, Subject&& subject, Floor&& floor,
                            Between&& between) {
  Comparison result;
  Tally& page = result.subject;
  Tally& qt = result.floor;
  bool subjectFirst = true;
  for (auto _ : state) {
    double elapsed = 0.0;
    if (subjectFirst) {
      elapsed = page.run(subject);
      qt.run(floor);
    } else {
      qt.run(floor);
      elapsed = page.run(subject);
    }
    result.timer.run([] {});
    subjectFirst = !subjectFirst;
    state.SetIterationTime(elapsed);
    between();
    settle();
  }
  reportUsage(state, page.usage(), page.runs());
  reportUsage(state, qt.usage(), qt.runs(), "qt_");
  reportRatio(state, result);
  return result;
}

template <typename Subject, typename Floor>
Comparison compareWithFloor(benchmark::State& state, Subject&& subject, Floor&& floor) {
  return compareWithFloor(state, std::forward<Subject>(subject), std::forward<Floor>(floor), [] {});
}

// Runs op once per iteration, timed on its own, and lets Qt settle after it;
// the benchmark must use manual time. Reports the allocations per run.
template <typename Op>
void timeEach(benchmark::State& state, Op&& op) {
  Tally tally;
  for (auto _ : state) {
    state.SetIterationTime(tally.run(op));
    settle();
  }
  reportUsage(state, tally.usage(), tally.runs());
}

// Runs op once per iteration under the benchmark's own clock and reports its
// allocations per run. For operations that leave Qt nothing to settle.
template <typename Op>
void countEach(benchmark::State& state, Op&& op) {
  Usage total;
  for (auto _ : state) {
    const Usage before = usageSoFar();
    op();
    total += usageSoFar() - before;
  }
  reportUsage(state, total, static_cast<std::int64_t>(state.iterations()));
}

}  // namespace zu::bench
