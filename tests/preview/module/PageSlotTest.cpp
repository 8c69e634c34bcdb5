// A page in its slot, as the host keeps it: created, loaded, told of events
// and asked for help only while its container lives, and released at the end.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "preview/module/PageModule.h"
#include "preview/module/PageServices.h"
#include "preview/module/PageSlot.h"
#include "preview/services/PreviewPropertySet.h"
#include "tests/support/TaskAllocatorProbe.h"

namespace {

using zu::testing::TaskAllocatorProbe;

const zu::preview::PageModule& module() {
  static const zu::preview::PageModule loaded(QStringLiteral(LOGGING_MODULE_PATH));
  return loaded;
}

// A page whose container is gone would name destroyed widgets: the host
// calls it no more. With the container in place the same calls reach the page.
class PageSlotTest : public ::testing::TestWithParam<bool> {};

TEST_P(PageSlotTest, PageIsCalledOnlyWhileItsContainerLives) {
  const bool containerLives = GetParam();
  zu::preview::PageServices services(module(),
                                     {zu::preview::DataTypeInfo{"Float64", 1, false},
                                      zu::preview::DataTypeInfo{"Structure", 20, false}},
                                     {}, false);
  const zu::preview::HelpViewer& help = services.help;
  const zu::preview::PropertyValues before{{"Logging:LogEvents", true}};
  zu::preview::PreviewPropertySet set(zu::variable::TypeHandle{1}, {"Logging"}, before);
  module();  // its title lives as long as the module
  const std::int64_t liveBefore = TaskAllocatorProbe::liveBlocks();
  {
    zu::preview::PageSlot slot(services, set);
    if (!containerLives) {
      delete slot.container();
    }
    // The custom pane is due: a page that hears this loads and saves at once.
    slot.changeDataType(zu::variable::TypeHandle{2});
    EXPECT_EQ(set.typeHandle(), zu::variable::TypeHandle{2});
    EXPECT_EQ(set.values().count("Logging:LogData"), containerLives ? 1u : 0u);
    EXPECT_EQ(slot.help(), containerLives);
    EXPECT_EQ(help.requests().size(), containerLives ? 1u : 0u);
    if (!containerLives) {
      slot.save(false);
      EXPECT_TRUE(set.holds("Logging"));
      EXPECT_EQ(set.values(), before);
    }
  }
  // The page was released and its storage is back with the task allocator.
  EXPECT_EQ(TaskAllocatorProbe::liveBlocks(), liveBefore);
}

INSTANTIATE_TEST_SUITE_P(Containers, PageSlotTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Lives" : "Destroyed");
                         });

}  // namespace
