#pragma once

#include "host/EventListener.h"
#include "platform/Visibility.h"

namespace zu::variable::dialog {

// The host's source of dialog events.
class ZU_SHARED_TYPE EventSource {
 public:
  virtual void addListener(EventListener* listener) = 0;

 protected:
  ~EventSource() = default;
};

}  // namespace zu::variable::dialog
