#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "host/PropertyCatalog.h"
#include "preview/services/PreviewPropertyGroup.h"

namespace zu::preview {

// The property catalog: always the group "Logging", and one enumeration
// property for each enumeration of the variables file, in the group its name
// begins with ("Logging:LogFormat" belongs to "Logging").
class PreviewCatalog : public variable::PropertyCatalog {
 public:
  explicit PreviewCatalog(const QMap<QString, QStringList>& enumerations);
  PreviewCatalog(const PreviewCatalog&) = delete;
  PreviewCatalog& operator=(const PreviewCatalog&) = delete;
  virtual ~PreviewCatalog() = default;

  // Null for a name the catalog does not describe.
  variable::PropertyGroup* group(const tarn::WideChar* name) override;

 private:
  PreviewPropertyGroup* find(const std::string& name) const;
  PreviewPropertyGroup* findOrAdd(const QString& name);

  std::vector<std::unique_ptr<PreviewPropertyGroup>> groups;
};

}  // namespace zu::preview
