/*
 * Passes each variable through a page of its own and gathers what that changed. Both run functions
 * build one HeadlessApply from the source's data types and enumerations, then call save per
 * variable, in the document or through the file's visit. In save the record becomes a property
 * set, the page works on the set, and the set becomes a record again, whose differences join the
 * lines that run returns.
 */
#include "preview/app/HeadlessApply.h"

#include "preview/changes/ChangeReport.h"
#include "preview/module/PageSlot.h"
#include "preview/services/VariableRecords.h"

namespace zu::preview {

namespace {

// The groups the variable held before keep the text they had, which the
// file's reader shares among all the variables naming them, rather than a
// new text for each variable the page saved.
void keepSpellings(const QStringList& had, QStringList& now) {
  for (QString& group : now) {
    // indexOf compares by value, so the text stays equal; a group the variable did not hold before
    // keeps its own.
    const qsizetype index = had.indexOf(group);
    if (index >= 0) {
      group = had[index];
    }
  }
}

}  // namespace

HeadlessApply::HeadlessApply(const PageModule& module, const std::vector<DataTypeInfo>& dataTypes,
                             const QMap<QString, QStringList>& enumerations, bool managerTool)
    : module(module), types(dataTypes), catalog(enumerations), environment(types, managerTool) {}

VariableRecord HeadlessApply::save(const VariableRecord& variable) {
  const std::unique_ptr<PreviewPropertySet> set = VariableRecords::toSet(variable, types);
  {
    // The block releases the page before the set is read back below; the set stands outside it to
    // outlive the page.
    PageSlot page(module, catalog, environment, help, *set);
    page.save(set->holds(VariableRecords::kLoggingGroup));
  }
  VariableRecord saved = VariableRecords::toRecord(variable.name, *set, types);
  keepSpellings(variable.groups, saved.groups);
  lines << ChangeReport::lines(variable, saved);
  return saved;
}

QStringList HeadlessApply::run(const PageModule& module, VariablesDocument& document,
                               bool managerTool) {
  HeadlessApply apply(module, document.dataTypes, document.enumerations, managerTool);
  for (VariableRecord& variable : document.variables) {
    variable = apply.save(variable);
  }
  return apply.changes();
}

QStringList HeadlessApply::run(const PageModule& module, VariablesRewrite& file, bool managerTool) {
  HeadlessApply apply(module, file.header().dataTypes, file.header().enumerations, managerTool);
  file.visit([&apply](const VariableRecord& variable) { return apply.save(variable); });
  return apply.changes();
}

}  // namespace zu::preview
