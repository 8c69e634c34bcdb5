/*
 * Each update saves the page into a throwaway copy of its set and keeps the result as the record
 * to be written. A baseline record kept beside it lets changesFrom tell the page's own writes from
 * the user's. Records are only as fresh as the last update, so one must precede any query.
 */
#include "preview/changes/ChangeTracker.h"

#include "preview/changes/RecordDifference.h"
#include "preview/services/VariableRecords.h"
#include "preview/text/HostText.h"

namespace zu::preview {

ChangeTracker::ChangeTracker(PageSlot& slot, const DataTypeTable& types, QString variableName)
    : slot(slot),
      types(types),
      name(std::move(variableName)),
      watcher(slot.container()),
      map(slot.container()) {
  connect(&watcher, &WidgetEditWatcher::edited, this, &ChangeTracker::edited);
}

VariableRecord ChangeTracker::scratchSave(bool enabled) {
  const std::unique_ptr<PreviewPropertySet> scratch = VariableRecords::copyOf(slot.propertySet());
  // Saving may itself alter widgets; unignored, that would count as an edit.
  watcher.ignoring([&] { slot.saveInto(*scratch, enabled); });
  ++saves;
  return VariableRecords::toRecord(name, *scratch, types);
}

void ChangeTracker::takeBaseline(bool enabled) {
  update(enabled);
  atLoad = written;
  map.takeShownAtLoad();
}

// Whatever changed since the last save is the doing of the editors touched since.
void ChangeTracker::update(bool enabled) {
  // The old record must be taken before the save replaces it.
  const VariableRecord before = std::move(written);
  written = scratchSave(enabled);
  // Two editors touched between updates teach nothing: the map learns only from a single outermost
  // one.
  map.learn(watcher.takeTouched(), before, written);
}

void ChangeTracker::resume(const VariableRecord& baseline, bool enabled) {
  update(enabled);
  atLoad = baseline;
  // This also clears recalled texts, so recall must follow resume.
  map.takeShownAtLoad();
}

std::vector<PropertyChange> ChangeTracker::changesFrom(const VariableRecord& stored) const {
  std::vector<PropertyChange> changes = RecordDifference::between(stored, atLoad, written);
  map.describe(changes, written.dataType);
  return changes;
}

QWidget* ChangeTracker::editorOf(const QString& property) const {
  return map.editorOf(toEightBit(property), written.dataType);
}

void ChangeTracker::reload(bool enabled) {
  quietly([&] { slot.loadFrom(slot.propertySet()); });
  takeBaseline(enabled);
}

void ChangeTracker::loadDefaults(bool enabled) {
  const PreviewPropertySet& set = slot.propertySet();
  auto defaults =
      std::make_unique<PreviewPropertySet>(set.typeHandle(), set.groups(), PropertyValues());
  slot.saveNewPageInto(*defaults);
  quietly([&] { slot.loadFrom(*defaults); });
  // The previous defaults are freed only now, once the page has loaded the new ones.
  defaultsSet = std::move(defaults);
  // No new baseline here: atLoad stays as it was.
  update(enabled);
}

}  // namespace zu::preview
