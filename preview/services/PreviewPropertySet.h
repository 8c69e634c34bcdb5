#pragma once

#include <string>
#include <utility>
#include <vector>

#include "host/VariablePropertySet.h"
#include "preview/text/PropertyValues.h"

namespace zu::preview {

// One variable's properties, held in memory: its data type, the groups it
// holds in the order they joined, and typed values by name. A read of an absent
// property, or of one stored with another type, raises NotFound.
class PreviewPropertySet : public variable::VariablePropertySet {
 public:
  using Value = PropertyValue;
  using Values = PropertyValues;

  PreviewPropertySet(variable::TypeHandle type, std::vector<std::string> groups, Values values)
      : type(type), groupNames(std::move(groups)), stored(std::move(values)) {}
  PreviewPropertySet(const PreviewPropertySet&) = delete;
  PreviewPropertySet& operator=(const PreviewPropertySet&) = delete;
  virtual ~PreviewPropertySet() = default;

  void setDataType(variable::TypeHandle newType) { type = newType; }
  // Takes the other set's data type, groups and values.
  void replaceWith(const PreviewPropertySet& other) {
    type = other.type;
    groupNames = other.groupNames;
    stored = other.stored;
  }
  void replaceWith(PreviewPropertySet&& other) {
    type = other.type;
    groupNames = std::move(other.groupNames);
    stored = std::move(other.stored);
  }
  variable::TypeHandle typeHandle() const { return type; }
  const std::vector<std::string>& groups() const { return groupNames; }
  bool holds(const std::string& groupName) const;
  const Values& values() const { return stored; }

  variable::TypeHandle dataType() override { return type; }
  void getString(const tarn::DLLString& name, tarn::DLLString* value) override;
  void getDouble(const tarn::DLLString& name, double* value) override;
  void getBool(const tarn::DLLString& name, bool* value) override;
  bool hasGroup(const tarn::DLLString& groupName) override;
  // Only groups of the preview's catalog; any other raises std::invalid_argument.
  void addGroup(variable::PropertyGroup* group) override;
  // Takes the values stored under the group out with it; a group the set
  // does not hold changes nothing, values of its name included.
  void removeGroup(variable::PropertyGroup* group) override;
  void setString(const tarn::DLLString& name, const tarn::DLLString& value) override;
  void setDouble(const tarn::DLLString& name, const double& value) override;
  void setBool(const tarn::DLLString& name, const bool& value) override;

 private:
  template <typename T>
  const T& read(const tarn::DLLString& name) const;
  // The value under the name, in place of one stored there.
  void store(const tarn::DLLString& name, Value value);

  variable::TypeHandle type;
  std::vector<std::string> groupNames;
  Values stored;
};

}  // namespace zu::preview
