/*
 * Stores a group's enumeration properties and finds them by name, in the order added.
 */
#include "preview/services/PreviewPropertyGroup.h"

#include "preview/text/HostText.h"

namespace zu::preview {

void PreviewPropertyGroup::addEnumeration(const QString& propertyName, const QStringList& values) {
  properties.push_back(std::make_unique<PreviewEnumProperty>(propertyName, values));
}

variable::VariableProperty* PreviewPropertyGroup::property(const tarn::WideChar* name) {
  const QString wanted = fromWide(name);
  for (const auto& candidate : properties) {
    // The whole name must match: "Logging:LogFormat" is not found as "LogFormat".
    if (fromWide(candidate->name()) == wanted) {
      return candidate.get();
    }
  }
  return nullptr;
}

}  // namespace zu::preview
