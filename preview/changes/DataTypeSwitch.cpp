#include "preview/changes/DataTypeSwitch.h"

namespace zu::preview {

void DataTypeSwitch::to(variable::TypeHandle type, PageSlot& slot, ChangeTracker& tracker,
                        const PropertyValues& stored) {
  PreviewPropertySet& working = slot.propertySet();
  tracker.quietly([&] {
    // Kept with the group whatever "keep the group" says: that flag is taken
    // only when the set is written, and the page follows events only for a
    // set that holds its group.
    slot.saveInto(working, true);
    slot.changeDataType(type);
    slot.loadFrom(working);
    dropPassedThrough(slot, stored);
  });
}

void DataTypeSwitch::dropPassedThrough(PageSlot& slot, const PropertyValues& stored) {
  PreviewPropertySet& working = slot.propertySet();
  PreviewPropertySet written(working.typeHandle(), working.groups(), PropertyValues());
  slot.saveInto(written, true);
  PropertyValues kept;
  for (const auto& [name, value] : working.values()) {
    if (stored.count(name) != 0 || written.values().count(name) != 0) {
      kept.emplace(name, value);
    }
  }
  working.replaceWith(PreviewPropertySet(working.typeHandle(), working.groups(), kept));
}

}  // namespace zu::preview
