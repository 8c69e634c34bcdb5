#include "preview/app/HeadlessApply.h"

#include "preview/file/DataTypeTable.h"
#include "preview/module/PageSlot.h"
#include "preview/services/HelpViewer.h"
#include "preview/services/PreviewCatalog.h"
#include "preview/services/PreviewEnvironment.h"
#include "preview/services/VariableRecords.h"

namespace zu::preview {

VariablesDocument HeadlessApply::run(const PageModule& module, const VariablesDocument& document,
                                     bool managerTool) {
  const DataTypeTable types(document.dataTypes);
  PreviewCatalog catalog(document.enumerations);
  PreviewEnvironment environment(types, managerTool);
  HelpViewer help;
  VariablesDocument next = document;
  for (VariableRecord& variable : next.variables) {
    const std::unique_ptr<PreviewPropertySet> set = VariableRecords::toSet(variable, types);
    {
      PageSlot page(module, catalog, environment, help, *set);
      page.save(set->holds(VariableRecords::kLoggingGroup));
    }
    variable = VariableRecords::toRecord(variable.name, *set, types);
  }
  return next;
}

}  // namespace zu::preview
