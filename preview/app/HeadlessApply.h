#pragma once

#include "preview/file/VariablesDocument.h"
#include "preview/module/PageModule.h"

namespace zu::preview {

// --apply without a window, as a host that opens one dialog per variable:
// each variable in turn gets a page of its own, loaded, saved as OK saves it
// with the group as the variable holds it, and released before the next. So
// the cost per variable stays the same however many there are.
class HeadlessApply {
 public:
  // The variables as the pages saved them. An exception of a page passes
  // through.
  static VariablesDocument run(const PageModule& module, const VariablesDocument& document,
                               bool managerTool);
};

}  // namespace zu::preview
