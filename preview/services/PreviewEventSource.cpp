#include "preview/services/PreviewEventSource.h"

namespace zu::preview {

void PreviewEventSource::addListener(variable::dialog::EventListener* listener) {
  listeners.push_back(listener);
}

void PreviewEventSource::deliver(variable::dialog::DialogEvent* event) {
  // A listener may join while an event is being handled; it hears the next one.
  const std::vector<variable::dialog::EventListener*> current = listeners;
  for (variable::dialog::EventListener* listener : current) {
    listener->handleEvent(event);
  }
}

}  // namespace zu::preview
