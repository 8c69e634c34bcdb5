#pragma once

#include <QPointer>

#include "host/QtPage.h"
#include "preview/module/PageServices.h"
#include "preview/services/PreviewContainer.h"
#include "preview/services/PreviewDialogHost.h"
#include "preview/services/PreviewPropertySet.h"

namespace zu::preview {

// One variable's page in the dialog, in the order the host keeps: a new page
// taken with addRef, createWidgets once into a container of its own, load
// with the variable's set; events go to it through its own event source.
// Destruction drops the page's listener before the last release, and only then
// deletes the container with the page's widgets.
class PageSlot {
 public:
  PageSlot(PageServices& services, PreviewPropertySet& propertySet);
  PageSlot(const PageSlot&) = delete;
  PageSlot& operator=(const PageSlot&) = delete;
  ~PageSlot();

  // The container; whoever shows it becomes its Qt parent, the slot stays its owner.
  PreviewContainer* container() const { return widget.data(); }
  PreviewPropertySet& propertySet() const { return set; }

  // Each does nothing once the container is gone, since the page's members
  // would name destroyed widgets.
  void save(bool enabled) { saveInto(set, enabled); }
  // Saves into another set, such as a scratch copy of the variable's.
  void saveInto(PreviewPropertySet& target, bool enabled);
  // Loads the page again, from the variable's set or another one.
  void loadFrom(PreviewPropertySet& source);
  // Gives the variable the new data type and tells the page so.
  void changeDataType(variable::TypeHandle type);
  // What a new page of the same module, loaded from the target, would write:
  // with a target that holds no values, the defaults as a new page shows them.
  void saveNewPageInto(PreviewPropertySet& target) const;
  bool help();
  bool hasHelp() const { return page->hasHelp(); }

 private:
  void end();

  PageServices& services;
  PreviewDialogHost host;
  PreviewPropertySet& set;
  variable::dialog::QtPage* page;
  QPointer<PreviewContainer> widget;
};

}  // namespace zu::preview
