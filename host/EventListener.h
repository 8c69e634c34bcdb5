#pragma once

#include "host/DialogEvent.h"

namespace zu::variable::dialog {

// What the host's event source calls with each event of the dialog.
class EventListener {
 public:
  virtual ~EventListener() = default;
  virtual void handleEvent(DialogEvent* event) = 0;
};

}  // namespace zu::variable::dialog
