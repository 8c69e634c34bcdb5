#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace zu::bench {

// The regression gate: prints the results as the console does and notes every
// benchmark whose ratio to its floor rose above the threshold. With
// repetitions the median ratio is what counts, so that one disturbed
// repetition on a busy machine does not fail the run.
class RatioGate : public benchmark::ConsoleReporter {
 public:
  // In colour only on a terminal, as Google Benchmark's own console does.
  explicit RatioGate(double threshold);

  void ReportRuns(const std::vector<Run>& runs) override;

  // One line per benchmark above the threshold, with its ratio.
  const std::vector<std::string>& exceeded() const { return failures; }

 private:
  void check(const Run& run);

  double threshold;
  std::vector<std::string> failures;
};

}  // namespace zu::bench
