#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "host/QtPage.h"
#include "tests/support/FakeHost.h"
#include "tests/support/LoadedModule.h"

namespace zu::testing {

// How one opening of the dialog goes: the data type's kind when the page is
// loaded, the kind it has when the host's event arrives (one that calls for
// the other outer pane, so that the event makes the page load and save), and
// whether the set holds the logging properties or only the group.
struct SessionPlan {
  const char* name;
  int loadKind;
  bool loadCustomOnly;
  int eventKind;
  bool eventCustomOnly;
  bool propertiesPresent;
};

inline void PrintTo(const SessionPlan& plan, std::ostream* out) { *out << plan.name; }

std::ostream& operator<<(std::ostream& out, const SessionPlan& plan);

// Every pane on show at load time, and each outer switch by the event.
const std::vector<SessionPlan>& sessionPlans();

// The title and the group list are built once per module and kept until it
// is unloaded. Building them before a sweep keeps them out of its accounting;
// their own first build is swept on fresh copies of the module.
void buildModuleStatics(const LoadedModule& module);

// One whole opening of the dialog through the module, with a fake host of its
// own: GetInterface, addRef, title, groupNames, createWidgets, load, an event
// that switches panes, save enabled and disabled, help and release.
class DialogSession {
 public:
  DialogSession(const LoadedModule& module, const SessionPlan& plan);
  ~DialogSession() { close(); }
  DialogSession(const DialogSession&) = delete;
  DialogSession& operator=(const DialogSession&) = delete;

  // Stops at the first exception, which leaves run() as it was raised.
  void run();
  // What the host does however run() ended: drops the reference it still
  // holds, then destroys the container with the page's widgets.
  void close();
  // close(), then a test failure for every task-allocator block the session
  // kept, and for every block freed twice or freed though never allocated.
  void closeExpectingNothingLeft();

  FakeHost host;

 private:
  const LoadedModule& module;
  variable::dialog::QtPage* page = nullptr;
  bool holdsReference = false;
  std::int64_t liveAtStart = 0;
  std::int64_t foreignFreesAtStart = 0;
};

}  // namespace zu::testing
