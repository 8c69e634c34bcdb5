#pragma once

#include <benchmark/benchmark.h>

#include "preview/module/PageModule.h"

namespace zu::bench {

// The built module as the preview loads it, once for the whole run; null,
// with the benchmark failed, when it cannot be loaded.
const preview::PageModule* previewModule(benchmark::State& state);

}  // namespace zu::bench
