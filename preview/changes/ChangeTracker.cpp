#include "preview/changes/ChangeTracker.h"

#include "preview/changes/RecordDifference.h"
#include "preview/services/VariableRecords.h"

namespace zu::preview {

ChangeTracker::ChangeTracker(PageSlot& slot, const DataTypeTable& types, QString variableName)
    : slot(slot), types(types), name(std::move(variableName)), watcher(slot.container()) {
  connect(&watcher, &WidgetEditWatcher::edited, this, &ChangeTracker::edited);
}

VariableRecord ChangeTracker::scratchSave(bool enabled) {
  const std::unique_ptr<PreviewPropertySet> scratch = VariableRecords::copyOf(slot.propertySet());
  watcher.ignoring([&] { slot.saveInto(*scratch, enabled); });
  ++saves;
  return VariableRecords::toRecord(name, *scratch, types);
}

void ChangeTracker::takeBaseline(bool enabled) {
  update(enabled);
  atLoad = written;
}

void ChangeTracker::update(bool enabled) { written = scratchSave(enabled); }

void ChangeTracker::resume(const VariableRecord& baseline, bool enabled) {
  update(enabled);
  atLoad = baseline;
}

std::vector<PropertyChange> ChangeTracker::changesFrom(const VariableRecord& stored) const {
  return RecordDifference::between(stored, atLoad, written);
}

void ChangeTracker::reload(bool enabled) {
  quietly([&] { slot.loadFrom(slot.propertySet()); });
  takeBaseline(enabled);
}

void ChangeTracker::loadDefaults(bool enabled) {
  const PreviewPropertySet& set = slot.propertySet();
  auto empty =
      std::make_unique<PreviewPropertySet>(set.typeHandle(), set.groups(), PropertyValues());
  quietly([&] { slot.loadFrom(*empty); });
  emptySet = std::move(empty);
  update(enabled);
}

}  // namespace zu::preview
