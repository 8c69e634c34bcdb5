#pragma once

#include <QtGlobal>

#include "host/VariablePropertySet.h"
#include "platform/Visibility.h"

namespace zu::variable::dialog {

// The dialog's event as a host's own header may declare it, with operations the
// page never calls ahead of and between the two it calls. They fail loudly.
class ZU_SHARED_TYPE DialogEvent {
 public:
  virtual int sequence() { qFatal("DialogEvent::sequence called"); }
  virtual int kind() = 0;
  virtual bool isCancelable() { qFatal("DialogEvent::isCancelable called"); }
  virtual VariablePropertySet** propertySet() = 0;
  virtual void cancel() { qFatal("DialogEvent::cancel called"); }

 protected:
  ~DialogEvent() = default;
};

}  // namespace zu::variable::dialog
