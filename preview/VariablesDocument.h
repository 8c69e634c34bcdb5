#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <vector>

#include "preview/DataTypeTable.h"
#include "preview/PreviewPropertySet.h"

namespace zu::preview {

// One variable of the variables file.
struct VariableRecord {
  QString name;
  QString dataType;
  QStringList groups;
  PreviewPropertySet::Values properties;
};

// The whole variables file: the data types the environment classifies, the
// values of the catalog's enumerations, and the variables.
struct VariablesDocument {
  std::vector<DataTypeInfo> dataTypes;
  QMap<QString, QStringList> enumerations;
  std::vector<VariableRecord> variables;
};

}  // namespace zu::preview
