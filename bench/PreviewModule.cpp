/*
 * Loads the page module on the first request and hands the same instance to later callers.
 */
#include "bench/PreviewModule.h"

#include <memory>

#include "bench/Measure.h"
#include "preview/disk/PreviewError.h"

namespace zu::bench {

const preview::PageModule* previewModule(benchmark::State& state) {
  static std::unique_ptr<preview::PageModule> loaded;
  // After a failed load the pointer stays null, so the next benchmark tries again.
  if (!loaded) {
    try {
      loaded = std::make_unique<preview::PageModule>(QStringLiteral(LOGGING_MODULE_PATH));
    } catch (const preview::PreviewError& failure) {
      fail(state, failure.message().toStdString());
    }
  }
  return loaded.get();
}

}  // namespace zu::bench
