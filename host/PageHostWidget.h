#pragma once

#include <QWidget>

#include "host/DialogHost.h"
#include "platform/Visibility.h"

namespace zu::variable::dialog {

// The container of the host's dialog into which the page builds its widgets.
class ZU_SHARED_TYPE PageHostWidget : public QWidget {
 public:
  using QWidget::QWidget;

  // Holds the place of the host's first own operation. The page never calls it,
  // so a call means that the page and the container disagree on the layout.
  virtual void reserved() { qFatal("PageHostWidget::reserved called"); }
  virtual DialogHost* dialogHost() = 0;
};

}  // namespace zu::variable::dialog
