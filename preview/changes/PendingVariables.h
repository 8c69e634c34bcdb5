#pragma once

#include <map>
#include <vector>

#include "preview/changes/PropertyChange.h"
#include "preview/file/VariablesDocument.h"

namespace zu::preview {

// The variables with changes pending, by their place in the dialog's list,
// and of each only what a save of its page wrote: once its page is no longer
// on show, this is all the dialog keeps of it, so that memory grows with the
// changes and not with the variables visited.
class PendingVariables {
 public:
  struct Entry {
    // What a save right after the page's first load wrote, and what it writes now.
    VariableRecord atLoad;
    VariableRecord written;
    std::vector<PropertyChange> changes;
  };

  // Kept while it has changes; without any the variable is forgotten.
  void put(int variable, Entry entry);
  const Entry* find(int variable) const;
  const std::map<int, Entry>& all() const { return entries; }
  bool empty() const { return entries.empty(); }
  void clear() { entries.clear(); }

  // Every variable's changes, in the order of the list.
  std::vector<PropertyChange> changes() const;
  // Whether any change is the user's rather than the page's own at load.
  bool anyByUser() const;
  // The same for one variable: false for one with nothing pending.
  bool byUser(int variable) const;

 private:
  std::map<int, Entry> entries;
};

}  // namespace zu::preview
