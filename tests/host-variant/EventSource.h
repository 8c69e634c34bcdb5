#pragma once

#include <QtGlobal>

#include "host/EventListener.h"
#include "platform/Visibility.h"

namespace zu::variable::dialog {

// The source of dialog events as a host's own header may declare it, with
// operations the page never calls around the one it calls. They fail loudly.
class ZU_SHARED_TYPE EventSource {
 public:
  virtual int listenerCount() { qFatal("EventSource::listenerCount called"); }
  virtual void addListener(EventListener* listener) = 0;
  virtual void removeListener(EventListener*) { qFatal("EventSource::removeListener called"); }

 protected:
  ~EventSource() = default;
};

}  // namespace zu::variable::dialog
