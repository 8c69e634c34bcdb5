#pragma once

#include "preview/changes/ChangeTracker.h"
#include "preview/module/PageSlot.h"
#include "preview/text/PropertyValues.h"

namespace zu::preview {

// The host's part of a change of a variable's data type, around the event
// that tells the page: the page's widgets are saved into the variable's
// working set first, so that the page's own reload on the event keeps the
// user's edits; after the event the page is loaded again, the load that the
// page leaves to its host, so that its pane always matches the new type; and
// a property that neither the stored variable holds nor a save of the page
// now writes is dropped, as one the page wrote only for a type passed through
// on the way. The result is the same however the type was reached.
class DataTypeSwitch {
 public:
  static void to(variable::TypeHandle type, PageSlot& slot, ChangeTracker& tracker,
                 const PropertyValues& stored);

 private:
  static void dropPassedThrough(PageSlot& slot, const PropertyValues& stored);
};

}  // namespace zu::preview
