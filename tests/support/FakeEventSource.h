/*
 * Collects listeners in order of registration and passes each delivered event to them
 * synchronously. Delivery itself is not recorded.
 */
#pragma once

#include <vector>

#include "host/EventSource.h"
#include "tests/support/CallLog.h"

namespace zu::testing {

// Keeps its listeners and hands them the events a test delivers. Records
// "events.addListener".
class FakeEventSource : public variable::dialog::EventSource {
 public:
  explicit FakeEventSource(CallLog& log) : log(log) {}

  const std::vector<variable::dialog::EventListener*>& listeners() const { return registered; }
  void deliver(variable::dialog::DialogEvent& event) {
    // A listener must not register another one from handleEvent, because growing the vector
    // invalidates this loop.
    for (variable::dialog::EventListener* listener : registered) {
      listener->handleEvent(&event);
    }
  }

  void addListener(variable::dialog::EventListener* listener) override {
    // Recording comes first, so a planned failure leaves the listener unregistered.
    log.record("events.addListener");
    registered.push_back(listener);
  }

 private:
  CallLog& log;
  std::vector<variable::dialog::EventListener*> registered;
};

}  // namespace zu::testing
