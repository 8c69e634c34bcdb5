#pragma once

#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "host/PropertyGroup.h"
#include "preview/services/PreviewEnumProperty.h"
#include "preview/text/HostText.h"

namespace zu::preview {

// A group of the preview's catalog: its name and the enumeration properties
// the variables file gives for it.
class PreviewPropertyGroup : public variable::PropertyGroup {
 public:
  explicit PreviewPropertyGroup(const QString& name) : groupName(toEightBit(name)) {}
  PreviewPropertyGroup(const PreviewPropertyGroup&) = delete;
  PreviewPropertyGroup& operator=(const PreviewPropertyGroup&) = delete;
  virtual ~PreviewPropertyGroup() = default;

  // The 8-bit name, as the property set keeps it.
  const std::string& name() const { return groupName; }
  void addEnumeration(const QString& propertyName, const QStringList& values);

  // Null for a property the group does not describe.
  variable::VariableProperty* property(const tarn::WideChar* name) override;

 private:
  std::string groupName;
  std::vector<std::unique_ptr<PreviewEnumProperty>> properties;
};

}  // namespace zu::preview
