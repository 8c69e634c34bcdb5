#include "preview/services/PreviewPropertySet.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "host/NotFound.h"
#include "preview/services/PreviewPropertyGroup.h"

namespace zu::preview {

namespace {

std::string text(const tarn::DLLString& value) {
  return std::string(value.c_str(), value.length());
}

// A name as the page passes it, looked up without a copy.
std::string_view nameOf(const tarn::DLLString& name) {
  return std::string_view(name.c_str(), name.length());
}

const std::string& nameOf(variable::PropertyGroup* group) {
  const auto* known = dynamic_cast<const PreviewPropertyGroup*>(group);
  if (known == nullptr) {
    throw std::invalid_argument("the group is not one of the preview's catalog");
  }
  return known->name();
}

}  // namespace

template <typename T>
const T& PreviewPropertySet::read(const tarn::DLLString& name) const {
  const auto found = stored.find(nameOf(name));
  if (found == stored.end() || !std::holds_alternative<T>(found->second)) {
    throw tarn::exception::NotFound();
  }
  return std::get<T>(found->second);
}

bool PreviewPropertySet::holds(const std::string& groupName) const {
  return std::find(groupNames.begin(), groupNames.end(), groupName) != groupNames.end();
}

void PreviewPropertySet::getString(const tarn::DLLString& name, tarn::DLLString* value) {
  const std::string& found = read<std::string>(name);
  // Assignment hands the caller's old block back to the task allocator.
  *value = tarn::DLLString(found.data(), found.size());
}

void PreviewPropertySet::getDouble(const tarn::DLLString& name, double* value) {
  *value = read<double>(name);
}

void PreviewPropertySet::getBool(const tarn::DLLString& name, bool* value) {
  *value = read<bool>(name);
}

bool PreviewPropertySet::hasGroup(const tarn::DLLString& groupName) {
  return holds(text(groupName));
}

void PreviewPropertySet::addGroup(variable::PropertyGroup* group) {
  const std::string& name = nameOf(group);
  if (!holds(name)) {
    groupNames.push_back(name);
  }
}

void PreviewPropertySet::removeGroup(variable::PropertyGroup* group) {
  const std::string& name = nameOf(group);
  // A variable that does not hold the group keeps what the file stores under
  // its name: a page saved without the group, as every page of such a
  // variable is unless someone ticks the box, would delete it unasked.
  if (!holds(name)) {
    return;
  }
  groupNames.erase(std::remove(groupNames.begin(), groupNames.end(), name), groupNames.end());
  const std::string prefix = name + ':';
  for (auto entry = stored.begin(); entry != stored.end();) {
    entry = entry->first.compare(0, prefix.size(), prefix) == 0 ? stored.erase(entry) : ++entry;
  }
}

void PreviewPropertySet::store(const tarn::DLLString& name, Value value) {
  const auto found = stored.find(nameOf(name));
  if (found != stored.end()) {
    found->second = std::move(value);
  } else {
    stored.emplace(text(name), std::move(value));
  }
}

void PreviewPropertySet::setString(const tarn::DLLString& name, const tarn::DLLString& value) {
  store(name, text(value));
}

void PreviewPropertySet::setDouble(const tarn::DLLString& name, const double& value) {
  store(name, value);
}

void PreviewPropertySet::setBool(const tarn::DLLString& name, const bool& value) {
  store(name, value);
}

}  // namespace zu::preview
