/*
 * Prints each batch of runs through the console reporter, then checks one run per benchmark
 * against the threshold and keeps a line for each that exceeds it.
 */
#include "bench/RatioGate.h"

#include <unistd.h>

#include <cstdio>
#include <sstream>

namespace zu::bench {

namespace {

// The run that stands for a benchmark: its median over the repetitions, or
// its only run.
bool standsForTheBenchmark(const benchmark::BenchmarkReporter::Run& run) {
  // With five repetitions, say, the single runs, mean and deviation are passed over.
  if (run.repetitions > 1) {
    return run.run_type == benchmark::BenchmarkReporter::Run::RT_Aggregate &&
           run.aggregate_name == "median";
  }
  return run.run_type == benchmark::BenchmarkReporter::Run::RT_Iteration;
}

}  // namespace

RatioGate::RatioGate(double threshold)
    : ConsoleReporter(isatty(fileno(stdout)) != 0 ? OO_ColorTabular : OO_Tabular),
      threshold(threshold) {}

void RatioGate::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    if (standsForTheBenchmark(run)) {
      check(run);
    }
  }
}

void RatioGate::check(const Run& run) {
  const auto ratio = run.counters.find("ratio");
  // Failed runs and those without a ratio counter are left out. A ratio equal to the threshold
  // passes.
  if (run.error_occurred || ratio == run.counters.end() || ratio->second.value <= threshold) {
    return;
  }
  std::ostringstream line;
  line << run.run_name.str() << ": ratio " << ratio->second.value << " > " << threshold;
  failures.push_back(line.str());
}

}  // namespace zu::bench
