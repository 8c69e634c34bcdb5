/*
 * Converts the name and values to wide text once, keeping the values in the order given.
 */
#include "preview/services/PreviewEnumProperty.h"

#include "preview/text/HostText.h"

namespace zu::preview {

PreviewEnumProperty::PreviewEnumProperty(const QString& name, const QStringList& values)
    : propertyName(toWide(name)) {
  for (const QString& value : values) {
    list.push_back(toWide(value));
  }
}

}  // namespace zu::preview
