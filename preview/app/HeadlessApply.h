#pragma once

#include <QStringList>

#include "preview/session/VariablesSession.h"
#include "preview/text/VariableRecord.h"

namespace zu::preview {

// --apply without a window, as a host that opens one dialog per variable:
// each variable of the session in turn gets a page of its own, loaded, saved
// as OK saves it with the group as the variable holds it, and released before
// the next; what it wrote is the variable's pending change. So the cost per
// variable stays the same however many there are, and memory holds one page
// at a time.
class HeadlessApply {
 public:
  explicit HeadlessApply(PageServices& services) : services(services) {}

  // The variable as its page saves it. What that changed is added to
  // changes(), one line each as ChangeReport gives them. An exception of the
  // page passes through.
  VariableRecord save(const VariableRecord& variable);
  const QStringList& changes() const { return lines; }

  // Every variable as its page saves it, pending in the session, and what
  // that changed. An exception of a page leaves the variables before it
  // pending.
  static QStringList run(VariablesSession& session);

 private:
  PageServices& services;
  QStringList lines;
};

}  // namespace zu::preview
