/*
 * Answers with the host pointer given at construction, after logging the call, so a failure
 * planned in the log is thrown before the caller gets the host.
 */
#pragma once

#include "host/PageHostWidget.h"
#include "tests/support/CallLog.h"

namespace zu::testing {

// The host's container widget. Records "container.dialogHost".
class FakeContainer : public variable::dialog::PageHostWidget {
 public:
  FakeContainer(CallLog& log, variable::dialog::DialogHost* host) : log(log), host(host) {}

  variable::dialog::DialogHost* dialogHost() override {
    log.record("container.dialogHost");
    return host;
  }

 private:
  CallLog& log;
  variable::dialog::DialogHost* host;
};

}  // namespace zu::testing
