/*
 * Merges three versions of a variable setting by setting, each through the same three-way rule.
 * The result starts as a copy of theirs, so whatever the rule is not asked about, such as the
 * name, stays as theirs has it. A property that is absent counts as a value of its own, which lets
 * additions and removals merge like changes.
 */
#include "preview/text/VariableMerge.h"

#include <optional>
#include <set>
#include <string>

#include "preview/text/HostText.h"

namespace zu::preview {

namespace {

std::optional<PropertyValue> valueOf(const PropertyValues& values, const std::string& name) {
  const auto found = values.find(name);
  return found == values.end() ? std::nullopt : std::optional<PropertyValue>(found->second);
}

bool same(const std::optional<PropertyValue>& one, const std::optional<PropertyValue>& other) {
  // Two absent values are the same; the contents are compared only when both are present.
  return one.has_value() == other.has_value() && (!one || VariableRecord::sameValue(*one, *other));
}

void put(PropertyValues& values, const std::string& name,
         const std::optional<PropertyValue>& value) {
  if (value) {
    values.insert_or_assign(name, *value);
  } else {
    values.erase(name);
  }
}

// One setting: mine where only mine changed it, or where both did
// otherwise (a conflict); theirs where only theirs did, or both alike.
template <typename Value, typename Same>
Value settle(const Value& base, const Value& mine, const Value& theirs, const Same& sameValue,
             bool& conflict) {
  // Leaves conflict untouched on this path, so the caller has to clear it before each call.
  if (sameValue(mine, base) || sameValue(mine, theirs)) {
    return theirs;
  }
  // Mine differs from both here. With base 1, mine 2 and theirs 3 the result is 2 and a conflict;
  // with theirs still 1 it is 2 without one.
  conflict = !sameValue(theirs, base);
  return mine;
}

}  // namespace

VariableMerge VariableMerge::of(const VariableRecord& base, const VariableRecord& mine,
                                const VariableRecord& theirs) {
  VariableMerge result{theirs, {}};
  const auto equal = [](const auto& one, const auto& other) { return one == other; };
  bool conflict = false;
  result.merged.dataType = settle(base.dataType, mine.dataType, theirs.dataType, equal, conflict);
  if (conflict) {
    result.conflicts << QStringLiteral("data type");
  }
  conflict = false;
  result.merged.groups = settle(base.groups, mine.groups, theirs.groups, equal, conflict);
  if (conflict) {
    result.conflicts << QStringLiteral("groups");
  }
  // A property only theirs has is in the merge already and needs no settling. The set takes a name
  // found in both maps once, so a conflict is listed once.
  std::set<std::string> names;
  for (const PropertyValues* values : {&base.properties, &mine.properties}) {
    for (const auto& entry : *values) {
      names.insert(entry.first);
    }
  }
  for (const std::string& name : names) {
    conflict = false;
    const std::optional<PropertyValue> value =
        settle(valueOf(base.properties, name), valueOf(mine.properties, name),
               valueOf(theirs.properties, name), same, conflict);
    put(result.merged.properties, name, value);
    if (conflict) {
      result.conflicts << fromEightBit(name);
    }
  }
  return result;
}

}  // namespace zu::preview
