#pragma once

#include <QString>
#include <QStringList>

#include "preview/text/PropertyValues.h"

namespace zu::preview {

// One variable of the variables file.
struct VariableRecord {
  QString name;
  QString dataType;
  QStringList groups;
  PropertyValues properties;

  // The same settings: values that read back the same, so a NaN is the same as
  // a NaN and -0 is not the same as 0.
  bool sameAs(const VariableRecord& other) const;
  static bool sameValues(const PropertyValues& one, const PropertyValues& other);
  static bool sameValue(const PropertyValue& one, const PropertyValue& other);
};

}  // namespace zu::preview
