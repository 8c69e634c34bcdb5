/*
 * Turns raw counter readings and timed samples into the figures a benchmark reports. Usage
 * readings are subtracted around an operation and summed, then divided by the number of runs,
 * while a comparison is reduced to its medians and means. A failure is also kept in a process-wide
 * flag, from which main derives the exit status.
 */
#include "bench/Measure.h"

#include <QCoreApplication>
#include <QWidget>
#include <algorithm>
#include <cstddef>

#include "bench/BenchPropertySet.h"
#include "bench/HeapCounter.h"
#include "bench/TaskBlockCounter.h"

namespace zu::bench {

namespace {

// Never cleared, so one failed benchmark marks the whole run.
bool failed = false;

}  // namespace

Usage usageSoFar() noexcept {
  // The heap count belongs to the calling thread, so two readings to be subtracted must come from
  // the same one.
  return Usage{heapAllocations(), taskBlocks(), BenchPropertySet::stringsReceived()};
}

Usage operator-(const Usage& after, const Usage& before) noexcept {
  return Usage{after.heap - before.heap, after.task - before.task, after.strings - before.strings};
}

Usage& operator+=(Usage& total, const Usage& more) noexcept {
  total.heap += more.heap;
  total.task += more.task;
  total.strings += more.strings;
  return total;
}

void showInactive(QWidget& window) {
  window.setAttribute(Qt::WA_ShowWithoutActivating);
  window.show();
}

void settle() { QCoreApplication::sendPostedEvents(); }

void fail(benchmark::State& state, const std::string& message) {
  failed = true;
  // This does not leave the calling benchmark, which has to return by itself afterwards.
  state.SkipWithError(message.c_str());
}

bool anyFailed() noexcept { return failed; }

void reportUsage(benchmark::State& state, const Usage& total, std::int64_t runs,
                 const std::string& prefix) {
  const auto perRun = [runs](std::int64_t value) {
    // 30 allocations over 20 runs give 1.5; no runs give 0 instead of a division by zero.
    return runs > 0 ? static_cast<double>(value) / static_cast<double>(runs) : 0.0;
  };
  state.counters[prefix + "heap"] = perRun(total.heap);
  state.counters[prefix + "task"] = perRun(total.task);
  state.counters[prefix + "strings"] = perRun(total.strings);
}

double Tally::medianSeconds() const {
  if (samples.empty()) {
    return 0.0;
  }
  // Selecting the median reorders the elements, so it works on a copy.
  std::vector<double> sorted = samples;
  // An even count takes the upper of the two middle samples: for 1, 2, 3, 4 the index is 2 and the
  // result 3.
  const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
  std::nth_element(sorted.begin(), middle, sorted.end());
  return *middle;
}

void reportRatio(benchmark::State& state, const Comparison& result) {
  const double timer = result.timer.medianSeconds();
  const double page = result.subject.medianSeconds();
  const double qt = result.floor.medianSeconds();
  const double pageMean = result.subject.secondsPerRun();
  const double qtMean = result.floor.secondsPerRun();
  state.counters["qt_time"] = qtMean;
  state.counters["timer"] = timer;
  state.counters["mean_ratio"] = qtMean > 0.0 ? pageMean / qtMean : 0.0;
  // With medians of 12 for the page, 8 for Qt and 2 for the timer this is 10 / 6, about 1.67,
  // where the uncorrected ratio would be 1.5. A floor no slower than the timer leaves nothing to
  // divide by and reports 0.
  state.counters["ratio"] = qt > timer ? (page - timer) / (qt - timer) : 0.0;
}

}  // namespace zu::bench
