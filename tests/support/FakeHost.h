#pragma once

#include <memory>

#include "tests/support/CallLog.h"
#include "tests/support/FakeContainer.h"
#include "tests/support/FakeDialogEvent.h"
#include "tests/support/FakeDialogHost.h"
#include "tests/support/FakePropertySet.h"

namespace zu::testing {

// Everything a page meets in the host's dialog, sharing one call log: the
// dialog host with its catalog, environment and event source, a container, and
// one variable's property set. Needs a QApplication for the container.
class FakeHost {
 public:
  FakeHost()
      : dialogHost(log), container(std::make_unique<FakeContainer>(log, &dialogHost)), set(log) {}

  FakeEnvironment& environment() { return dialogHost.fakeEnvironment(); }
  FakePropertyCatalog& catalog() { return dialogHost.fakeCatalog(); }
  FakeEnumProperty& logFormat() { return catalog().loggingGroup().logFormatProperty(); }
  FakeEventSource& events() { return dialogHost.fakeEventSource(); }

  CallLog log;
  FakeDialogHost dialogHost;
  std::unique_ptr<FakeContainer> container;  // reset() destroys the page's widgets
  FakePropertySet set;
};

}  // namespace zu::testing
