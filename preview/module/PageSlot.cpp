/*
 * Takes a page from the module, builds and loads it in the constructor, and passes later saves,
 * loads and events to it while its container lives. Both the destructor and a failed constructor
 * finish in end().
 */
#include "preview/module/PageSlot.h"

#include "preview/services/PreviewEvent.h"

namespace zu::preview {

PageSlot::PageSlot(PageServices& services, PreviewPropertySet& propertySet)
    : services(services),
      host(services.catalog, services.environment, services.help),
      set(propertySet),
      page(services.module.takePage()) {
  try {
    widget = new PreviewContainer(&host);
    page->createWidgets(widget.data());
    page->load(&set);
  } catch (...) {
    // A constructor that throws gets no destructor call, so the page is released here.
    end();
    throw;
  }
}

PageSlot::~PageSlot() { end(); }

void PageSlot::end() {
  host.pageEvents().dropListeners();
  page->release();
  // Null if a Qt parent has already deleted the container; the delete then does nothing.
  delete widget.data();
}

void PageSlot::saveInto(PreviewPropertySet& target, bool enabled) {
  if (widget) {
    page->save(&target, enabled);
  }
}

void PageSlot::loadFrom(PreviewPropertySet& source) {
  if (widget) {
    page->load(&source);
  }
}

void PageSlot::changeDataType(variable::TypeHandle type) {
  set.setDataType(type);
  if (widget) {
    PreviewEvent event(PreviewEvent::kDataTypeChanged, &set);
    host.pageEvents().deliver(&event);
  }
}

void PageSlot::saveNewPageInto(PreviewPropertySet& target) const {
  // The temporary slot loads from target before saving back into it.
  PageSlot fresh(services, target);
  fresh.save(true);
}

bool PageSlot::help() { return widget && page->help(); }

}  // namespace zu::preview
