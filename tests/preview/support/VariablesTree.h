#pragma once

#include <QByteArray>
#include <QString>

#include "tests/preview/support/VariablesDocument.h"

namespace zu::testing {

// The JSON text of a variables document that has no text of its own, in a
// plain layout (four spaces an indent, one member a line).
// Non-finite doubles, which JSON cannot hold, are written as
// {"double": "nan"}, {"double": "inf"} and {"double": "-inf"}.
class VariablesTree {
 public:
  // In the order a new file is written in.
  // Raises PreviewError where the writer reports a failure.
  static QByteArray fresh(const VariablesDocument& document);
};

}  // namespace zu::testing
