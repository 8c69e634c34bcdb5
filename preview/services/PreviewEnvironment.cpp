#include "preview/services/PreviewEnvironment.h"

namespace zu::preview {

void PreviewEnvironment::dataTypeKind(variable::TypeHandle type, int* kind, bool* customOnly,
                                      int /*flags*/) {
  const DataTypeInfo* info = types.find(type);
  *kind = info != nullptr ? info->kind : 0;
  // The caller presets the flag; the host only ever raises it.
  if (info != nullptr && info->customOnly) {
    *customOnly = true;
  }
}

}  // namespace zu::preview
