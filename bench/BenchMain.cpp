// The benchmarks' main: one QApplication on the offscreen platform (unless the
// caller chose another), then every benchmark asked for. Exits with status 1
// when a benchmark could not measure what it is for, or, with
// --ratio_gate=<max>, when a benchmark's ratio to its floor rose above max.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "bench/Measure.h"
#include "bench/RatioGate.h"

namespace {

QtMessageHandler qtHandler = nullptr;

// The offscreen platform warns on every window shown that it cannot pass size
// hints on; that says nothing about the page and would drown the results.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message == QLatin1String("This plugin does not support propagateSizeHints()")) {
    return;
  }
  qtHandler(type, context, message);
}

constexpr char kGateFlag[] = "--ratio_gate=";

// Takes --ratio_gate=<max> out of the arguments, which Google Benchmark does
// not know; returns its threshold.
std::optional<double> takeGateThreshold(int& argc, char** argv) {
  std::optional<double> threshold;
  int kept = 1;
  for (int index = 1; index < argc; ++index) {
    if (std::strncmp(argv[index], kGateFlag, sizeof(kGateFlag) - 1) == 0) {
      threshold = std::strtod(argv[index] + sizeof(kGateFlag) - 1, nullptr);
    } else {
      argv[kept++] = argv[index];
    }
  }
  argc = kept;
  return threshold;
}

// Runs the benchmarks under the gate; false when one of them rose above it.
bool runGated(double threshold) {
  zu::bench::RatioGate gate(threshold);
  benchmark::RunSpecifiedBenchmarks(&gate);
  for (const std::string& line : gate.exceeded()) {
    std::fprintf(stderr, "above the gate: %s\n", line.c_str());
  }
  return gate.exceeded().empty();
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const std::optional<double> gate = takeGateThreshold(argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  qtHandler = qInstallMessageHandler(quietHandler);
  QApplication application(argc, argv);
  bool withinGate = true;
  if (gate) {
    withinGate = runGated(*gate);
  } else {
    benchmark::RunSpecifiedBenchmarks();
  }
  benchmark::Shutdown();
  return zu::bench::anyFailed() || !withinGate ? 1 : 0;
}
