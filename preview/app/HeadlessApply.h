#pragma once

#include <QStringList>

#include "preview/file/VariablesDocument.h"
#include "preview/module/PageModule.h"

namespace zu::preview {

// --apply without a window, as a host that opens one dialog per variable:
// each variable in turn gets a page of its own, loaded, saved as OK saves it
// with the group as the variable holds it, and released before the next. So
// the cost per variable stays the same however many there are, and memory
// holds the document and one page, never a second copy of the variables.
class HeadlessApply {
 public:
  // The variables as the pages saved them, in place in the document; what
  // that changed, one line each as ChangeReport gives them. An exception of a
  // page passes through, and leaves the variables before it saved.
  static QStringList run(const PageModule& module, VariablesDocument& document, bool managerTool);
};

}  // namespace zu::preview
