#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>

#include "preview/module/PageModule.h"
#include "preview/module/PageSlot.h"
#include "preview/services/PreviewPropertySet.h"
#include "preview/session/VariablesSession.h"
#include "preview/text/VariableRecord.h"

namespace zu::preview {

// --apply without a window: each variable of the session in turn is loaded
// into a page, saved as OK saves it with the group as the variable holds it,
// and what that wrote is the variable's pending change. One page is kept for
// each data type, as a host's dialog keeps its page while the user moves
// between variables, rather than one made and torn down per variable. Not one
// page for all: a page's check box of alarms and events keeps its state
// through a load that shows the custom pane, and a save writes that state,
// so a page that showed another type before would write another value than
// a new page does; a page that only ever shows one type writes what a new
// one writes. Nor for a variable of a string kind whose format is not one
// the catalog offers (absent, or another): its page keeps the format an
// earlier load chose, so such a variable gets a new page of its own. So the
// cost per variable stays the same however many there are, and memory holds
// a page per data type.
class HeadlessApply {
 public:
  // enumerations: the catalog's, as the file gives them.
  HeadlessApply(PageServices& services, const QMap<QString, QStringList>& enumerations)
      : services(services), enumerations(enumerations) {}

  // The variable as its page saves it. What that changed is added to
  // changes(), one line each as ChangeReport gives them. An exception of the
  // page passes through.
  VariableRecord save(const VariableRecord& variable);
  const QStringList& changes() const { return lines; }

  // The variable as its page saves it, pending in the session where that
  // differs from stored.
  void visit(VariablesSession& session, int index, const VariableRecord& stored);

  // A session opened on the text, with every variable as its page saves it
  // pending, each saved as the session's one read of the text meets it, and
  // what that changed. An exception of a page passes through.
  struct Opened {
    std::unique_ptr<VariablesSession> session;
    QStringList changes;
  };
  static Opened open(const PageModule& module, QByteArray bytes, QString origin,
                     VariablesSession::Settings settings);

 private:
  struct KeptPage {
    std::unique_ptr<PreviewPropertySet> set;
    std::unique_ptr<PageSlot> slot;
  };

  // The page kept for the variable's data type, loaded from the variable.
  KeptPage& pageFor(const VariableRecord& variable);
  // Whether the variable's page would show something an earlier load left.
  bool showsAnEarlierLoad(const VariableRecord& variable) const;

  PageServices& services;
  const QMap<QString, QStringList>& enumerations;
  std::map<QString, KeptPage> pages;
  // The new page of a variable that would show an earlier load.
  KeptPage lone;
  QStringList lines;
};

}  // namespace zu::preview
