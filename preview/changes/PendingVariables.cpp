/*
 * Holds the pending changes by variable. put stores no entry without changes, so an empty map
 * means that nothing is pending, and the map's ordering by key is what gives changes() the order
 * of the list.
 */
#include "preview/changes/PendingVariables.h"

#include <algorithm>

namespace zu::preview {

namespace {

bool hasUserChange(const PendingVariables::Entry& entry) {
  return std::any_of(entry.changes.begin(), entry.changes.end(),
                     [](const PropertyChange& change) { return !change.byPage; });
}

}  // namespace

void PendingVariables::put(int variable, Entry entry) {
  if (entry.changes.empty()) {
    entries.erase(variable);
  } else {
    // The whole entry is replaced, records and changes together, so they stay from the same save.
    entries.insert_or_assign(variable, std::move(entry));
  }
}

// The pointer is good until the variable's entry is erased or the map cleared.
const PendingVariables::Entry* PendingVariables::find(int variable) const {
  const auto found = entries.find(variable);
  return found == entries.end() ? nullptr : &found->second;
}

std::vector<PropertyChange> PendingVariables::changes() const {
  std::vector<PropertyChange> all;
  for (const auto& [variable, entry] : entries) {
    all.insert(all.end(), entry.changes.begin(), entry.changes.end());
  }
  return all;
}

bool PendingVariables::anyByUser() const {
  return std::any_of(entries.begin(), entries.end(),
                     [](const auto& one) { return hasUserChange(one.second); });
}

bool PendingVariables::byUser(int variable) const {
  const Entry* entry = find(variable);
  return entry != nullptr && hasUserChange(*entry);
}

}  // namespace zu::preview
