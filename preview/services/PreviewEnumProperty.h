#pragma once

#include <QString>
#include <QStringList>

#include "boundary/DLLVector.h"
#include "boundary/DLLWString.h"
#include "host/VariablePropertyEnum.h"

namespace zu::preview {

// An enumeration property of the catalog, its values held as the host's
// 16-bit texts for the page to read in place.
class PreviewEnumProperty : public variable::VariablePropertyEnum {
 public:
  PreviewEnumProperty(const QString& name, const QStringList& values);
  PreviewEnumProperty(const PreviewEnumProperty&) = delete;
  PreviewEnumProperty& operator=(const PreviewEnumProperty&) = delete;
  virtual ~PreviewEnumProperty() = default;

  const tarn::WideChar* name() override { return propertyName.c_str(); }
  const tarn::DLLVector<tarn::DLLWString>* values() override { return &list; }

 private:
  tarn::DLLWString propertyName;
  tarn::DLLVector<tarn::DLLWString> list;
};

}  // namespace zu::preview
