#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <vector>

#include "preview/file/DataTypeTable.h"
#include "preview/file/PropertyValues.h"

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

// The whole variables file: the data types the environment classifies, the
// values of the catalog's enumerations, and the variables.
struct VariablesDocument {
  std::vector<DataTypeInfo> dataTypes;
  QMap<QString, QStringList> enumerations;
  std::vector<VariableRecord> variables;
  // The JSON text it was read from, if any: writing keeps its keys' order.
  QByteArray source;

  // The same data types, enumerations and variables, whatever the source.
  bool sameAs(const VariablesDocument& other) const;
  static bool sameDataTypes(const std::vector<DataTypeInfo>& one,
                            const std::vector<DataTypeInfo>& other);
  static bool sameVariables(const std::vector<VariableRecord>& one,
                            const std::vector<VariableRecord>& other);
};

}  // namespace zu::preview
