/*
 * Bundles the fake catalog, environment and event source behind the dialog's interface, all
 * writing to one log, so the order of calls across them can be checked. The page reaches them
 * through the overridden operations, which record first and may therefore throw; tests configure
 * the same objects through the fake accessors, which record nothing.
 */
#pragma once

#include <string>

#include "host/DialogHost.h"
#include "tests/support/CallLog.h"
#include "tests/support/FakeEnvironment.h"
#include "tests/support/FakeEventSource.h"
#include "tests/support/FakePropertyCatalog.h"

namespace zu::testing {

// The dialog's services. Records "host.<operation>", with the topic and the help
// file for "host.showHelp".
class FakeDialogHost : public variable::dialog::DialogHost {
 public:
  explicit FakeDialogHost(CallLog& log)
      : log(log), catalog(log), hostEnvironment(log), events(log) {}

  FakePropertyCatalog& fakeCatalog() { return catalog; }
  FakeEnvironment& fakeEnvironment() { return hostEnvironment; }
  FakeEventSource& fakeEventSource() { return events; }
  void setShowHelpResult(int result) { helpResult = result; }

  variable::PropertyCatalog* propertyCatalog() override {
    log.record("host.propertyCatalog");
    return &catalog;
  }
  variable::dialog::HostEnvironment* environment() override {
    log.record("host.environment");
    return &hostEnvironment;
  }
  variable::dialog::EventSource* eventSource() override {
    log.record("host.eventSource");
    return &events;
  }
  int showHelp(const char* topic, const char* helpFile) override {
    // Both texts go into a std::string, so neither may be null.
    log.record("host.showHelp " + std::string(topic) + " " + std::string(helpFile));
    return helpResult;
  }

 private:
  // Held by reference here and passed on to the three members, so the log must outlive this
  // object.
  CallLog& log;
  FakePropertyCatalog catalog;
  FakeEnvironment hostEnvironment;
  FakeEventSource events;
  int helpResult = 0;
};

}  // namespace zu::testing
