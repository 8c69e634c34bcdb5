#pragma once

#include <memory>

#include "preview/changes/ChangeTracker.h"
#include "preview/module/PageServices.h"
#include "preview/module/PageSlot.h"
#include "preview/services/PreviewPropertySet.h"
#include "preview/text/VariableRecord.h"

namespace zu::preview {

// The dialog's page on show with all it needs: the variable's property set,
// made from the variable as stored or from what a save of its page wrote on
// an earlier visit, the page in its slot, and the tracker of its changes.
// Destroyed in the order the host keeps: the tracker, the page, the set.
class TrackedPage {
 public:
  // The page loaded from the record, keeping the group or not. atLoad: what
  // a save right after the first load of the variable's page wrote, on an
  // earlier visit; null on the first.
  TrackedPage(PageServices& services, const VariableRecord& record, bool keepsGroup,
              const VariableRecord* atLoad);

  PageSlot& slot() { return pageSlot; }
  ChangeTracker& tracker() { return changeTracker; }
  PreviewPropertySet& propertySet() { return *set; }
  bool enabled() const { return groupEnabled; }
  void setEnabled(bool enabled) { groupEnabled = enabled; }

  // The page's widgets saved into a scratch copy, as they are now.
  void update() { changeTracker.update(groupEnabled); }
  // The page saved into the variable's own set, as OK saves it.
  void save() { pageSlot.save(groupEnabled); }

 private:
  std::unique_ptr<PreviewPropertySet> set;
  bool groupEnabled;
  PageSlot pageSlot;
  ChangeTracker changeTracker;
};

}  // namespace zu::preview
