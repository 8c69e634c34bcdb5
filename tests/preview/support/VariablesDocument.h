#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <vector>

#include "preview/text/DataTypeTable.h"
#include "preview/text/VariableRecord.h"

namespace zu::testing {

using preview::DataTypeInfo;
using preview::VariableRecord;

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

}  // namespace zu::testing
