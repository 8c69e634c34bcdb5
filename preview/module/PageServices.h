#pragma once

#include <QMap>
#include <QStringList>
#include <vector>

#include "preview/module/PageModule.h"
#include "preview/services/HelpViewer.h"
#include "preview/services/PreviewCatalog.h"
#include "preview/services/PreviewEnvironment.h"
#include "preview/text/DataTypeTable.h"

namespace zu::preview {

// What every page of a run meets, made once for the run from the variables
// file: the module its pages come from, the data types the environment
// classifies, the catalog of the file's enumerations, and the help viewer.
struct PageServices {
  PageServices(const PageModule& module, const std::vector<DataTypeInfo>& dataTypes,
               const QMap<QString, QStringList>& enumerations, bool managerTool)
      : module(module), types(dataTypes), catalog(enumerations), environment(types, managerTool) {}
  PageServices(const PageServices&) = delete;
  PageServices& operator=(const PageServices&) = delete;

  const PageModule& module;
  const DataTypeTable types;
  PreviewCatalog catalog;
  PreviewEnvironment environment;
  HelpViewer help;
};

}  // namespace zu::preview
