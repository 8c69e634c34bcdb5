// The benchmarks' main: one QApplication on the offscreen platform (unless the
// caller chose another), then every benchmark asked for. Exits with status 1
// when a benchmark could not measure what it is for.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "bench/Measure.h"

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

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  qtHandler = qInstallMessageHandler(quietHandler);
  QApplication application(argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return zu::bench::anyFailed() ? 1 : 0;
}
