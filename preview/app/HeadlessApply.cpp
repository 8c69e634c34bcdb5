#include "preview/app/HeadlessApply.h"

#include "preview/changes/ChangeReport.h"
#include "preview/module/PageSlot.h"
#include "preview/services/VariableRecords.h"

namespace zu::preview {

VariableRecord HeadlessApply::save(const VariableRecord& variable) {
  const std::unique_ptr<PreviewPropertySet> set = VariableRecords::toSet(variable, services.types);
  {
    PageSlot page(services, *set);
    page.save(set->holds(VariableRecords::kLoggingGroup));
  }
  VariableRecord saved = VariableRecords::toRecord(variable.name, *set, services.types);
  lines << ChangeReport::lines(variable, saved);
  return saved;
}

QStringList HeadlessApply::run(VariablesSession& session) {
  HeadlessApply apply(session.services());
  for (int index = 0; index < session.count(); ++index) {
    const VariableRecord stored = session.storedVariable(index);
    const VariableRecord saved = apply.save(stored);
    if (!saved.sameAs(stored)) {
      session.put(index, saved);
    }
  }
  return apply.changes();
}

}  // namespace zu::preview
