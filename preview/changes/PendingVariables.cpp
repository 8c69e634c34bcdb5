#include "preview/changes/PendingVariables.h"

#include <algorithm>

namespace zu::preview {

void PendingVariables::put(int variable, Entry entry) {
  if (entry.changes.empty()) {
    entries.erase(variable);
  } else {
    entries.insert_or_assign(variable, std::move(entry));
  }
}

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
  return std::any_of(entries.begin(), entries.end(), [](const auto& one) {
    const std::vector<PropertyChange>& changes = one.second.changes;
    return std::any_of(changes.begin(), changes.end(),
                       [](const PropertyChange& change) { return !change.byPage; });
  });
}

}  // namespace zu::preview
