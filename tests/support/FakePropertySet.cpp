/*
 * Implements the host's side of the property set over a map of typed values and a set of group
 * names. Every operation records its call before touching either, so a failure planned in the log
 * leaves the stored state and the caller's output unchanged. The typed getters share stored(),
 * which does the lookup and the type check.
 */
#include "tests/support/FakePropertySet.h"

#include "host/NotFound.h"
#include "tests/support/FakePropertyGroup.h"

namespace zu::testing {

// Types must match exactly, with no conversion: a bool stored under a name is not found when read
// as a double.
template <typename T>
const T& FakePropertySet::stored(const std::string& name) const {
  const auto found = properties.find(name);
  if (found == properties.end() || !std::holds_alternative<T>(found->second)) {
    throw tarn::exception::NotFound();
  }
  return std::get<T>(found->second);
}

std::string FakePropertySet::groupName(variable::PropertyGroup* group) const {
  // The cast gives null both for a null group and for a group of another class, so both end up
  // under the same placeholder name.
  const auto* fake = dynamic_cast<const FakePropertyGroup*>(group);
  return fake != nullptr ? fake->groupName() : std::string("(unknown group)");
}

variable::TypeHandle FakePropertySet::dataType() {
  log.record("set.dataType");
  return type;
}

void FakePropertySet::getString(const tarn::DLLString& name, tarn::DLLString* value) {
  log.record("set.getString " + std::string(name.c_str()));
  // If this throws, the assignment below is not reached and the caller's text keeps its old value.
  const std::string& text = stored<std::string>(name.c_str());
  *value = tarn::DLLString(text.data(), text.size());
}

void FakePropertySet::getDouble(const tarn::DLLString& name, double* value) {
  log.record("set.getDouble " + std::string(name.c_str()));
  *value = stored<double>(name.c_str());
}

void FakePropertySet::getBool(const tarn::DLLString& name, bool* value) {
  log.record("set.getBool " + std::string(name.c_str()));
  *value = stored<bool>(name.c_str());
}

bool FakePropertySet::hasGroup(const tarn::DLLString& name) {
  log.record("set.hasGroup " + std::string(name.c_str()));
  return groupNames.count(name.c_str()) != 0;
}

void FakePropertySet::addGroup(variable::PropertyGroup* group) {
  log.record("set.addGroup " + groupName(group));
  lastGroupSeen = group;
  groupNames.insert(groupName(group));
}

void FakePropertySet::removeGroup(variable::PropertyGroup* group) {
  log.record("set.removeGroup " + groupName(group));
  // Noted even when the group was not in the set, where the erase below does nothing.
  lastGroupSeen = group;
  groupNames.erase(groupName(group));
}

void FakePropertySet::setString(const tarn::DLLString& name, const tarn::DLLString& value) {
  log.record("set.setString " + std::string(name.c_str()));
  // Built with the explicit length, so a zero byte inside the text does not cut it short.
  properties[name.c_str()] = std::string(value.c_str(), value.length());
}

void FakePropertySet::setDouble(const tarn::DLLString& name, const double& value) {
  log.record("set.setDouble " + std::string(name.c_str()));
  // Replaces any earlier value together with its type, so a former bool under this name can then
  // be read only as a double.
  properties[name.c_str()] = value;
}

void FakePropertySet::setBool(const tarn::DLLString& name, const bool& value) {
  log.record("set.setBool " + std::string(name.c_str()));
  properties[name.c_str()] = value;
}

}  // namespace zu::testing
