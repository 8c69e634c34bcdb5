#pragma once

#include "host/PageHostWidget.h"

namespace zu::bench {

// The dialog's container widget, handing out its dialog host.
class BenchContainer : public variable::dialog::PageHostWidget {
 public:
  explicit BenchContainer(variable::dialog::DialogHost* host) : host(host) {}

  variable::dialog::DialogHost* dialogHost() override { return host; }

 private:
  variable::dialog::DialogHost* host;
};

}  // namespace zu::bench
