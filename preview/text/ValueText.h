#pragma once

#include <QString>

#include "preview/text/PropertyValues.h"

namespace zu::preview {

// Property values as text that reads back exactly: true and false; doubles in
// their shortest round-trip form, and nan, inf and -inf; texts quoted as JSON
// strings, with JSON's escapes.
class ValueText {
 public:
  static QString of(const PropertyValue& value);
  static QString ofDouble(double value);
  static QString quoted(const QString& text);
};

}  // namespace zu::preview
