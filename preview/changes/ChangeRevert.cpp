#include "preview/changes/ChangeRevert.h"

#include <algorithm>
#include <string>

#include "preview/changes/DataTypeSwitch.h"
#include "preview/changes/RecordDifference.h"
#include "preview/text/HostText.h"
#include "preview/text/ValueText.h"

namespace zu::preview {

namespace {

// The value as stored, else as the page wrote it at load where the variable
// stores none (a new page of it writes that again), else none.
void putBack(PropertyValues& values, const std::string& name, const PropertyValues& stored,
             const PropertyValues* atLoad) {
  for (const PropertyValues* source : {&stored, atLoad}) {
    if (source == nullptr) {
      continue;
    }
    if (const auto found = source->find(name); found != source->end()) {
      values.insert_or_assign(name, found->second);
      return;
    }
  }
  values.erase(name);
}

// The group a change of "group" names: its value is the group's name quoted.
// True where the group comes back.
bool putGroupBack(QStringList& groups, const QStringList& stored, const PropertyChange& change) {
  for (const QString& group : stored + groups) {
    const QString quoted = ValueText::quoted(group);
    if (change.before == quoted || change.after == quoted) {
      groups.removeAll(group);
      if (stored.contains(group)) {
        groups.append(group);
        return true;
      }
      return false;
    }
  }
  return false;
}

}  // namespace

bool ChangeRevert::isDataType(const PropertyChange& change) {
  return !change.ofProperty && change.subject == QLatin1String("data type");
}

VariableRecord ChangeRevert::inRecord(const VariableRecord& written, const VariableRecord& stored,
                                      const PropertyChange& change) {
  VariableRecord reverted = written;
  if (change.ofProperty) {
    putBack(reverted.properties, toEightBit(change.subject), stored.properties, nullptr);
  } else if (isDataType(change)) {
    reverted.dataType = stored.dataType;
  } else if (putGroupBack(reverted.groups, stored.groups, change)) {
    // The group's values went with it: the values stored come back with it.
    for (const auto& [name, value] : stored.properties) {
      reverted.properties.emplace(name, value);
    }
  }
  return reverted;
}

std::vector<PropertyChange> ChangeRevert::left(const std::vector<PropertyChange>& changes,
                                               const VariableRecord& stored,
                                               const VariableRecord& reverted) {
  const std::vector<PropertyChange> still = RecordDifference::between(stored, reverted);
  std::vector<PropertyChange> rest;
  std::copy_if(changes.begin(), changes.end(), std::back_inserter(rest),
               [&still](const PropertyChange& change) {
                 return std::any_of(still.begin(), still.end(),
                                    [&](const PropertyChange& one) { return one.sameAs(change); });
               });
  return rest;
}

void ChangeRevert::inPage(PageSlot& slot, ChangeTracker& tracker, const DataTypeTable& types,
                          const VariableRecord& stored, const PropertyChange& change,
                          bool enabled) {
  if (isDataType(change)) {
    if (const auto type = types.handleOf(stored.dataType)) {
      DataTypeSwitch::to(*type, slot, tracker, stored.properties);
    }
  } else if (change.ofProperty) {
    PreviewPropertySet& working = slot.propertySet();
    tracker.quietly([&] {
      // With the group, whatever "keep the group" says, so that the page
      // saves its values and loads them back.
      slot.saveInto(working, true);
      PropertyValues values = working.values();
      putBack(values, toEightBit(change.subject), stored.properties,
              &tracker.baseline().properties);
      working.replaceWith(PreviewPropertySet(working.typeHandle(), working.groups(), values));
      slot.loadFrom(working);
    });
  }
  tracker.update(enabled);
}

}  // namespace zu::preview
