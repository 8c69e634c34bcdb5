/*
 * Builds the property set, the page slot on it and the tracker on the slot, then resumes from an
 * earlier visit's load record or takes a new baseline.
 */
#include "preview/changes/TrackedPage.h"

#include "preview/services/VariableRecords.h"

namespace zu::preview {

TrackedPage::TrackedPage(PageServices& services, const VariableRecord& record, bool keepsGroup,
                         const VariableRecord* atLoad)
    : set(VariableRecords::toSet(record, services.types)),
      groupEnabled(keepsGroup),
      pageSlot(services, *set),
      changeTracker(pageSlot, services.types, record.name) {
  if (atLoad != nullptr) {
    changeTracker.resume(*atLoad, groupEnabled);
  } else {
    changeTracker.takeBaseline(groupEnabled);
  }
}

}  // namespace zu::preview
