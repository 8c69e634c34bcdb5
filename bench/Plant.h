#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace zu::bench {

// A plant's variables as a real file holds them: numeric variables (two
// numeric types) with their four settings, text variables with one of an
// enumeration of 20 formats, custom-kind variables with one setting; nine in
// ten in the group "Logging", the others without it and its settings.
class Plant {
 public:
  // The plant's variables file in a plain layout, made once per size and kept
  // for the run: the dialogs open over it, and it is the file.
  static const QByteArray& text(std::int64_t variables);
  // The text as a file, made once per size in a folder that lasts the run.
  static QString file(std::int64_t variables);
  // The sizes the scale benchmarks run at: 1,000, 100,000 and 1,000,000, up
  // to LOGGING_BENCH_MAX_VARIABLES where it is set (CI sets 100,000).
  static std::vector<std::int64_t> sizes();
};

}  // namespace zu::bench
