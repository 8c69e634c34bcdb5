// The cost of knowing what OK would write: each change the user makes costs
// the preview one scratch save of the page (a copy of the variable's set, the
// page's save into it, the comparison with the stored variable), timed against
// the page's own save into the variable's set.
#include <QCheckBox>
#include <QCoreApplication>

#include "bench/Measure.h"
#include "bench/PreviewModule.h"
#include "bench/Stage.h"
#include "preview/changes/ChangeTracker.h"
#include "preview/module/PageModule.h"
#include "preview/module/PageServices.h"
#include "preview/module/PageSlot.h"

namespace {

using zu::bench::compareWithFloor;
using zu::bench::fail;
namespace preview = zu::preview;

// The preview's host with one variable of the given data type, its page
// opened and tracked as the dialog does.
class TrackedPage {
 public:
  TrackedPage(const preview::PageModule& module, int kind)
      : services(module, {preview::DataTypeInfo{"Tracked", kind, false}},
                 {{QStringLiteral("Logging:LogFormat"), {"Text", "Binary"}}}, false),
        stored{"Tank.Level", "Tracked", {"Logging"}, storedValues()},
        set(zu::variable::TypeHandle{1}, {"Logging"}, stored.properties),
        slot(services, set),
        tracker(slot, services.types, stored.name) {
    stage.add(*slot.container());
    stage.show();
    QObject::connect(&tracker, &preview::ChangeTracker::edited, [this] { track(); });
    tracker.takeBaseline(true);
  }

  // What the dialog does on each change the user makes.
  void track() {
    tracker.update(true);
    changes = tracker.changesFrom(stored).size();
  }

  static preview::PropertyValues storedValues() {
    return {{"Logging:LogData", true},
            {"Logging:LogEvents", true},
            {"Logging:ValueRes", 0.1},
            {"Logging:Deadband", 0.7},
            {"Logging:LogFormat", "Text"}};
  }

  zu::bench::Stage stage;
  preview::PageServices services;
  preview::VariableRecord stored;
  preview::PreviewPropertySet set;
  preview::PageSlot slot;
  preview::ChangeTracker tracker;
  std::size_t changes = 0;
};

// Clicks the page's first check box as the user does, a number of times, and
// tells whether each click cost exactly one scratch save.
bool oneScratchSavePerClick(TrackedPage& page, int clicks) {
  QCheckBox* box = page.slot.container()->findChild<QCheckBox*>();
  if (box == nullptr) {
    return false;
  }
  const int before = page.tracker.scratchSaves();
  for (int click = 0; click < clicks; ++click) {
    box->click();
    QCoreApplication::processEvents();
  }
  return page.tracker.scratchSaves() - before == clicks;
}

void BM_TrackedChange(benchmark::State& state) {
  const preview::PageModule* loaded = zu::bench::previewModule(state);
  if (loaded == nullptr) {
    return;
  }
  TrackedPage page(*loaded, static_cast<int>(state.range(0)));
  if (!oneScratchSavePerClick(page, 4)) {
    fail(state, "a click on the page did not cost exactly one scratch save");
    return;
  }
  compareWithFloor(
      state, [&] { page.track(); }, [&] { page.slot.save(true); });
}
BENCHMARK(BM_TrackedChange)->ArgName("kind")->Arg(1)->Arg(11)->Arg(0)->UseManualTime();

}  // namespace
