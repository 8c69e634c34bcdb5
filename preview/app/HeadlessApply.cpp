#include "preview/HeadlessApply.h"

#include "preview/DataTypeTable.h"
#include "preview/HelpViewer.h"
#include "preview/PageSlot.h"
#include "preview/PreviewCatalog.h"
#include "preview/PreviewEnvironment.h"
#include "preview/VariableRecords.h"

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
