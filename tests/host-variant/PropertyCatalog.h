#pragma once

#include <QtGlobal>

#include "host/PropertyGroup.h"
#include "platform/Visibility.h"
#include "platform/WideChar.h"

namespace zu::variable {

// The property catalog as a host's own header may declare it, with operations
// the page never calls ahead of the one it calls. They fail loudly.
class ZU_SHARED_TYPE PropertyCatalog {
 public:
  virtual int groupCount() { qFatal("PropertyCatalog::groupCount called"); }
  virtual PropertyGroup* groupAt(int) { qFatal("PropertyCatalog::groupAt called"); }
  virtual PropertyGroup* group(const tarn::WideChar* name) = 0;

 protected:
  ~PropertyCatalog() = default;
};

}  // namespace zu::variable
