// The change tracker over a page in its slot: what it saves, and when.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>

#include "preview/changes/ChangeTracker.h"
#include "preview/module/PageModule.h"
#include "preview/module/PageServices.h"
#include "preview/module/PageSlot.h"
#include "preview/services/PreviewPropertySet.h"

namespace {

const zu::preview::PageModule& module() {
  static const zu::preview::PageModule loaded(QStringLiteral(LOGGING_MODULE_PATH));
  return loaded;
}

// One scratch save for each change the user makes, none for the host's own
// calls into the page, and the variable's own set never saved into.
TEST(ChangeTrackerTest, OneScratchSavePerUserChangeAndTheRealSetUntouched) {
  zu::preview::PageServices services(module(), {zu::preview::DataTypeInfo{"Float64", 1, false}}, {},
                                     false);
  const zu::preview::DataTypeTable& types = services.types;
  const zu::preview::PropertyValues before{{"Logging:Deadband", 0.7}};
  zu::preview::PreviewPropertySet set(zu::variable::TypeHandle{1}, {"Logging"}, before);
  zu::preview::PageSlot slot(services, set);
  zu::preview::ChangeTracker tracker(slot, types, QStringLiteral("Tank.Level"));
  int edits = 0;
  QObject::connect(&tracker, &zu::preview::ChangeTracker::edited, [&] {
    ++edits;
    tracker.update(true);
  });
  tracker.takeBaseline(true);
  tracker.reload(true);
  tracker.loadDefaults(true);
  QCoreApplication::processEvents();
  EXPECT_EQ(edits, 0);
  EXPECT_EQ(tracker.scratchSaves(), 3);

  QCheckBox* box = slot.container()->findChildren<QCheckBox*>().value(0);
  ASSERT_NE(box, nullptr);
  box->click();
  QCoreApplication::processEvents();
  box->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(edits, 2);
  EXPECT_EQ(tracker.scratchSaves(), 5);
  EXPECT_EQ(set.values(), before);
}

}  // namespace
