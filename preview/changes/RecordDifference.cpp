/*
 * Lists what a save would change by comparing two records: data type first, then groups, then
 * properties sorted by name. The comparisons feed one Collector, which drops pairs whose texts are
 * equal and gives each change the stored variable's name. The form with three records runs the one
 * with two twice and flags the changes that the save at load had already produced.
 */
#include "preview/changes/RecordDifference.h"

#include <algorithm>

#include "preview/text/HostText.h"
#include "preview/text/ValueText.h"

namespace zu::preview {

namespace {

using Values = PropertyValues;

class Collector {
 public:
  explicit Collector(const QString& variable) : variable(variable) {}

  void add(const QString& subject, std::optional<QString> before, std::optional<QString> after,
           bool ofProperty = false) {
    if (before != after) {
      changes.push_back(PropertyChange{variable, subject, std::move(before), std::move(after),
                                       false, ofProperty});
    }
  }

  std::vector<PropertyChange> changes;

 private:
  // A reference, not a copy: the record whose name is passed must outlive the collector.
  const QString& variable;
};

const PropertyValue* find(const Values& values, const std::string& name) {
  const auto found = values.find(name);
  return found == values.end() ? nullptr : &found->second;
}

std::optional<QString> textOf(const PropertyValue* value) {
  if (value == nullptr) {
    return std::nullopt;
  }
  return ValueText::of(*value);
}

// Whether the two read the same, decided without making the texts: only
// changes are shown, and most values are not changed.
bool readTheSame(const PropertyValue* stored, const PropertyValue* written) {
  if (stored == nullptr || written == nullptr) {
    // With a null on either side, the same only if both are null: a property on one side alone is
    // a change.
    return stored == written;
  }
  return VariableRecord::sameValue(*stored, *written);
}

std::optional<QString> groupIn(const QStringList& groups, const QString& name) {
  if (!groups.contains(name)) {
    return std::nullopt;
  }
  return ValueText::quoted(name);
}

void compareGroups(const QStringList& stored, const QStringList& written, Collector& changes) {
  for (const QString& group : stored + written) {
    // A group in both lists comes up twice in the joined list and is skipped each time, so a
    // change added here has a text on one side only.
    if (stored.contains(group) != written.contains(group)) {
      changes.add(QStringLiteral("group"), groupIn(stored, group), groupIn(written, group));
    }
  }
}

void compareProperties(const Values& stored, const Values& written, Collector& changes) {
  std::vector<std::string> names;
  for (const Values* values : {&stored, &written}) {
    for (const auto& entry : *values) {
      names.push_back(entry.first);
    }
  }
  std::sort(names.begin(), names.end());
  // unique() drops only neighbours, so the sort must come first: A, B and B, C give A, B, B, C and
  // then A, B, C.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  for (const std::string& name : names) {
    const PropertyValue* before = find(stored, name);
    const PropertyValue* after = find(written, name);
    if (!readTheSame(before, after)) {
      changes.add(fromEightBit(name), textOf(before), textOf(after), true);
    }
  }
}

}  // namespace

std::vector<PropertyChange> RecordDifference::between(const VariableRecord& stored,
                                                      const VariableRecord& written) {
  Collector changes(stored.name);
  if (stored.dataType != written.dataType) {
    changes.add(QStringLiteral("data type"), ValueText::quoted(stored.dataType),
                ValueText::quoted(written.dataType));
  }
  compareGroups(stored.groups, written.groups, changes);
  compareProperties(stored.properties, written.properties, changes);
  // A member is not moved from implicitly on return; without the move the vector would be copied.
  return std::move(changes.changes);
}

std::vector<PropertyChange> RecordDifference::between(const VariableRecord& stored,
                                                      const VariableRecord& atLoad,
                                                      const VariableRecord& written) {
  const std::vector<PropertyChange> own = between(stored, atLoad);
  std::vector<PropertyChange> changes = between(stored, written);
  for (PropertyChange& change : changes) {
    // Stored 5, at load 6 and now 6 is the page's own; now 7 has another after and is not; now 5
    // again is no change at all.
    change.byPage = std::any_of(own.begin(), own.end(), [&](const PropertyChange& ownChange) {
      return ownChange.sameAs(change);
    });
  }
  return changes;
}

}  // namespace zu::preview
