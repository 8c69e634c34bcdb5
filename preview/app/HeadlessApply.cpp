#include "preview/app/HeadlessApply.h"

#include "preview/changes/ChangeReport.h"
#include "preview/file/DataTypeTable.h"
#include "preview/module/PageSlot.h"
#include "preview/services/HelpViewer.h"
#include "preview/services/PreviewCatalog.h"
#include "preview/services/PreviewEnvironment.h"
#include "preview/services/VariableRecords.h"

namespace zu::preview {

QStringList HeadlessApply::run(const PageModule& module, VariablesDocument& document,
                               bool managerTool) {
  const DataTypeTable types(document.dataTypes);
  PreviewCatalog catalog(document.enumerations);
  PreviewEnvironment environment(types, managerTool);
  HelpViewer help;
  QStringList changes;
  for (VariableRecord& variable : document.variables) {
    const std::unique_ptr<PreviewPropertySet> set = VariableRecords::toSet(variable, types);
    {
      PageSlot page(module, catalog, environment, help, *set);
      page.save(set->holds(VariableRecords::kLoggingGroup));
    }
    VariableRecord saved = VariableRecords::toRecord(variable.name, *set, types);
    changes << ChangeReport::lines(variable, saved);
    variable = std::move(saved);
  }
  return changes;
}

}  // namespace zu::preview
