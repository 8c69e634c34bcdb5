#pragma once

#include <QMap>
#include <QStringList>
#include <vector>

#include "preview/file/DataTypeTable.h"
#include "preview/file/VariablesDocument.h"
#include "preview/file/VariablesRewrite.h"
#include "preview/module/PageModule.h"
#include "preview/services/HelpViewer.h"
#include "preview/services/PreviewCatalog.h"
#include "preview/services/PreviewEnvironment.h"

namespace zu::preview {

// --apply without a window, as a host that opens one dialog per variable:
// each variable in turn gets a page of its own, loaded, saved as OK saves it
// with the group as the variable holds it, and released before the next. So
// the cost per variable stays the same however many there are, and memory
// holds one page at a time.
class HeadlessApply {
 public:
  HeadlessApply(const PageModule& module, const std::vector<DataTypeInfo>& dataTypes,
                const QMap<QString, QStringList>& enumerations, bool managerTool);

  // The variable as its page saves it. What that changed is added to
  // changes(), one line each as ChangeReport gives them. An exception of the
  // page passes through.
  VariableRecord save(const VariableRecord& variable);
  const QStringList& changes() const { return lines; }

  // The variables as the pages saved them, in place in the document, and
  // what that changed. An exception of a page leaves the variables before it
  // saved.
  static QStringList run(const PageModule& module, VariablesDocument& document, bool managerTool);
  // The same for a file saved a variable at a time, which never holds all of
  // its variables at once.
  static QStringList run(const PageModule& module, VariablesRewrite& file, bool managerTool);

 private:
  const PageModule& module;
  const DataTypeTable types;
  PreviewCatalog catalog;
  PreviewEnvironment environment;
  HelpViewer help;
  QStringList lines;
};

}  // namespace zu::preview
