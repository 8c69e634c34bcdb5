/*
 * Stands in for a variable's property set and gives a test two ways to the same data. The
 * overridden operations are what the page calls: they are logged and can fail as planned. The
 * plain helpers such as put(), get() and putGroup() work on the same containers without a log
 * entry, so preparing and checking a case does not disturb the recorded calls or a planned failure
 * count.
 */
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>

#include "host/VariablePropertySet.h"
#include "tests/support/CallLog.h"

namespace zu::testing {

// An in-memory property set that records every call as "set.<operation> <name>".
// A typed read of an absent property, or of one stored with another type,
// raises NotFound as the host does.
class FakePropertySet : public variable::VariablePropertySet {
 public:
  using Value = std::variant<bool, double, std::string>;

  explicit FakePropertySet(CallLog& log, variable::TypeHandle type = variable::TypeHandle{0})
      : log(log), type(type) {}

  void setType(variable::TypeHandle newType) { type = newType; }
  // Overwrites an existing value, whatever its type was.
  void put(const std::string& name, Value value) { properties[name] = std::move(value); }
  void erase(const std::string& name) { properties.erase(name); }
  bool has(const std::string& name) const { return properties.count(name) != 0; }
  // Empty where the host's typed getters would raise NotFound, so a test can check for absence
  // without catching anything.
  template <typename T>
  std::optional<T> get(const std::string& name) const;

  const std::set<std::string>& groups() const { return groupNames; }
  void putGroup(const std::string& name) { groupNames.insert(name); }
  // The group object of the last addGroup or removeGroup.
  variable::PropertyGroup* lastGroup() const { return lastGroupSeen; }

  variable::TypeHandle dataType() override;
  void getString(const tarn::DLLString& name, tarn::DLLString* value) override;
  void getDouble(const tarn::DLLString& name, double* value) override;
  void getBool(const tarn::DLLString& name, bool* value) override;
  bool hasGroup(const tarn::DLLString& groupName) override;
  void addGroup(variable::PropertyGroup* group) override;
  void removeGroup(variable::PropertyGroup* group) override;
  void setString(const tarn::DLLString& name, const tarn::DLLString& value) override;
  void setDouble(const tarn::DLLString& name, const double& value) override;
  void setBool(const tarn::DLLString& name, const bool& value) override;

 private:
  // Defined in the source file, next to the getters that use it, whereas get() is defined below
  // because tests instantiate it from their own files.
  template <typename T>
  const T& stored(const std::string& name) const;
  std::string groupName(variable::PropertyGroup* group) const;

  // Not owned; the log must outlive the set.
  CallLog& log;
  variable::TypeHandle type;
  // One value per name; the variant's active alternative is the property's type.
  std::map<std::string, Value> properties;
  // Independent of the properties: adding or removing a group neither creates nor erases any of
  // them.
  std::set<std::string> groupNames;
  // Kept for comparing addresses, not owned, and null until the first addGroup or removeGroup.
  variable::PropertyGroup* lastGroupSeen = nullptr;
};

template <typename T>
std::optional<T> FakePropertySet::get(const std::string& name) const {
  const auto found = properties.find(name);
  if (found == properties.end() || !std::holds_alternative<T>(found->second)) {
    return std::nullopt;
  }
  return std::get<T>(found->second);
}

}  // namespace zu::testing
