/*
 * Drives a page through a fake host from creation to release and compares the task allocator's
 * counts before and after. The constructor fills the host and takes the counts, run() makes the
 * calls and may be cut short by an exception, and closing finishes from whatever point was
 * reached. The holdsReference flag carries that point from run() to close().
 */
#include "tests/reliability/DialogSession.h"

#include <gtest/gtest.h>

#include "tests/support/FakeDialogEvent.h"
#include "tests/support/TaskAllocatorProbe.h"

namespace zu::testing {

namespace {

constexpr variable::TypeHandle kLoadType{100};
constexpr variable::TypeHandle kEventType{200};

}  // namespace

std::ostream& operator<<(std::ostream& out, const SessionPlan& plan) { return out << plan.name; }

const std::vector<SessionPlan>& sessionPlans() {
  // The first plan goes from kind 1 to kind 0; the second stays at kind 11 and changes just the
  // custom-only flag.
  static const std::vector<SessionPlan> plans = {
      {"AnalogThenCustom", 1, false, 0, false, true},
      {"StringThenCustomOnly", 11, false, 11, true, true},
      {"CustomThenString", 7, false, 11, false, true},
      {"CustomThenAnalogWithoutProperties", 0, false, 1, false, false},
      {"StringThenCustomWithoutProperties", 11, false, 12, false, false},
  };
  return plans;
}

void buildModuleStatics(const LoadedModule& module) {
  variable::dialog::QtPage* page = module.newPage();
  page->addRef();
  page->title();
  page->groupNames();
  page->release();
}

DialogSession::DialogSession(const LoadedModule& module, const SessionPlan& plan) : module(module) {
  host.environment().setKind(kLoadType, plan.loadKind, plan.loadCustomOnly);
  host.environment().setKind(kEventType, plan.eventKind, plan.eventCustomOnly);
  host.set.setType(kLoadType);
  host.set.putGroup("Logging");
  if (plan.propertiesPresent) {
    host.set.put("Logging:LogData", false);
    host.set.put("Logging:LogEvents", false);
    host.set.put("Logging:ValueRes", 0.5);
    host.set.put("Logging:Deadband", 0.25);
    host.set.put("Logging:LogFormat", std::string("Binary"));
  }
  // Counted last, so that blocks taken while filling the host are not charged to the page.
  liveAtStart = TaskAllocatorProbe::liveBlocks();
  foreignFreesAtStart = TaskAllocatorProbe::foreignFrees();
}

void DialogSession::run() {
  page = module.newPage();
  page->addRef();
  // Set after addRef() has returned; if it or newPage() throws, close() has no reference to drop.
  holdsReference = true;
  page->title();
  page->groupNames();
  page->createWidgets(host.container.get());
  page->load(&host.set);

  // The set carries the new type before the event goes out, so a page that looks up the kind while
  // handling it finds the plan's event kind.
  host.set.setType(kEventType);
  FakeDialogEvent typeChanged(host.log, 1, &host.set);
  host.events().deliver(typeChanged);

  page->save(&host.set, true);
  page->save(&host.set, false);
  page->help();
  // Cleared before the call, so an exception out of release() cannot lead close() to release a
  // second time.
  holdsReference = false;
  page->release();
}

// May run twice, as the destructor calls it again after closeExpectingNothingLeft(); the second
// time there is nothing left to do.
void DialogSession::close() {
  if (holdsReference) {
    holdsReference = false;
    page->release();
  }
  host.container.reset();
}

void DialogSession::closeExpectingNothingLeft() {
  close();
  EXPECT_EQ(TaskAllocatorProbe::liveBlocks(), liveAtStart) << "task-allocator blocks leaked";
  // The pointer is kept after release and serves here as an address to look up. It is null when
  // newPage() threw.
  if (page != nullptr) {
    EXPECT_FALSE(TaskAllocatorProbe::isLive(page)) << "the page outlived release";
  }
  EXPECT_EQ(TaskAllocatorProbe::foreignFrees(), foreignFreesAtStart)
      << "a block was freed twice or was never the allocator's";
}

}  // namespace zu::testing
