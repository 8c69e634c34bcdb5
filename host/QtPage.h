#pragma once

#include "host/Page.h"
#include "host/PageHostWidget.h"

namespace zu::variable::dialog {

// A page that shows Qt widgets in a container of the host's dialog.
class QtPage : public Page {
 public:
  virtual void createWidgets(PageHostWidget* container) = 0;

 protected:
  ~QtPage() = default;
};

}  // namespace zu::variable::dialog
