#pragma once

#include <QWidget>

#include "host/DialogHost.h"
#include "platform/Visibility.h"

namespace zu::variable::dialog {

// The dialog's container as a host's own header may declare it, with more than
// one operation the page never calls ahead of the one it calls, and one after.
// They fail loudly.
class ZU_SHARED_TYPE PageHostWidget : public QWidget {
 public:
  using QWidget::QWidget;

  virtual void pageShown() { qFatal("PageHostWidget::pageShown called"); }
  virtual void setPageModified(bool) { qFatal("PageHostWidget::setPageModified called"); }
  virtual DialogHost* dialogHost() = 0;
  virtual void pageHidden() { qFatal("PageHostWidget::pageHidden called"); }
};

}  // namespace zu::variable::dialog
