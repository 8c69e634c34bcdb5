#pragma once

#include "host/PageHostWidget.h"

namespace zu::preview {

// The widget the page builds its tree into. It hands the page its dialog host.
class PreviewContainer : public variable::dialog::PageHostWidget {
 public:
  explicit PreviewContainer(variable::dialog::DialogHost* host, QWidget* parent = nullptr);

  variable::dialog::DialogHost* dialogHost() override { return host; }

 private:
  variable::dialog::DialogHost* host;
};

}  // namespace zu::preview
