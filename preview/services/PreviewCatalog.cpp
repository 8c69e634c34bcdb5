/*
 * Builds the groups once from the enumerations, then looks them up by 8-bit name with a linear
 * search.
 */
#include "preview/services/PreviewCatalog.h"

#include "preview/text/HostText.h"

namespace zu::preview {

PreviewCatalog::PreviewCatalog(const QMap<QString, QStringList>& enumerations) {
  findOrAdd(QStringLiteral("Logging"));
  for (auto entry = enumerations.cbegin(); entry != enumerations.cend(); ++entry) {
    // A name without a colon is its own group: "Level" goes into the group "Level".
    const QString groupName = entry.key().section(QLatin1Char(':'), 0, 0);
    findOrAdd(groupName)->addEnumeration(entry.key(), entry.value());
  }
}

PreviewPropertyGroup* PreviewCatalog::find(const std::string& name) const {
  for (const auto& candidate : groups) {
    if (candidate->name() == name) {
      return candidate.get();
    }
  }
  return nullptr;
}

PreviewPropertyGroup* PreviewCatalog::findOrAdd(const QString& name) {
  if (PreviewPropertyGroup* found = find(toEightBit(name))) {
    return found;
  }
  // Each group has its own allocation, so pointers handed out stay valid when the vector grows.
  groups.push_back(std::make_unique<PreviewPropertyGroup>(name));
  return groups.back().get();
}

variable::PropertyGroup* PreviewCatalog::group(const tarn::WideChar* name) {
  return find(toEightBit(fromWide(name)));
}

}  // namespace zu::preview
