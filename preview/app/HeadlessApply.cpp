#include "preview/app/HeadlessApply.h"

#include "preview/changes/ChangeReport.h"
#include "preview/file/DataTypeTable.h"
#include "preview/module/PageSlot.h"
#include "preview/services/HelpViewer.h"
#include "preview/services/PreviewCatalog.h"
#include "preview/services/PreviewEnvironment.h"
#include "preview/services/VariableRecords.h"

namespace zu::preview {

namespace {

// The groups the variable held before keep the text they had, which the
// file's reader shares among all the variables naming them, rather than a
// new text for each variable the page saved.
void keepSpellings(const QStringList& had, QStringList& now) {
  for (QString& group : now) {
    const qsizetype index = had.indexOf(group);
    if (index >= 0) {
      group = had[index];
    }
  }
}

}  // namespace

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
    keepSpellings(variable.groups, saved.groups);
    changes << ChangeReport::lines(variable, saved);
    variable = std::move(saved);
  }
  return changes;
}

}  // namespace zu::preview
