// The host calls the page, and the page calls the host, by the place of each
// operation in its interface's dispatch table. The module publishes the order of
// its own interfaces, so these tests pin every place of those. Of the host's
// interfaces only the order of the operations the page calls is known: the
// host's headers declare others ahead of and between them, and the headers in
// use give the places. So these tests check that order, which fails here when an
// operation the page relies on moves, and not in the host.
#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>

#include "host/DialogEvent.h"
#include "host/DialogHost.h"
#include "host/EventListener.h"
#include "host/HostEnvironment.h"
#include "host/PageHostWidget.h"
#include "host/QtPage.h"
#include "host/VariablePropertyEnum.h"
#include "host/VariablePropertySet.h"
#include "panes/Pane.h"
#include "tests/support/DispatchSlot.h"

namespace {

template <typename Member>
std::ptrdiff_t slotOf(Member member) {
  const std::ptrdiff_t slot = zu::testing::dispatchSlot(member);
  EXPECT_GE(slot, 0) << "not a virtual operation";
  return slot;
}

struct Operation {
  const char* name;
  std::ptrdiff_t slot;
};
#define OPERATION(member) \
  Operation { #member, slotOf(&member) }

// Each operation after the one before it, in the order of the list.
void expectInThisOrder(std::initializer_list<Operation> operations) {
  const Operation* previous = nullptr;
  for (const Operation& operation : operations) {
    if (previous) {
      EXPECT_GT(operation.slot, previous->slot)
          << operation.name << " is not after " << previous->name;
    }
    previous = &operation;
  }
}

using namespace zu::variable;
using namespace zu::variable::dialog;

TEST(DispatchOrderTest, PageOperationsInTheirPublishedOrder) {
  EXPECT_EQ(slotOf(&QtPage::addRef), 0);
  EXPECT_EQ(slotOf(&QtPage::release), 1);
  EXPECT_EQ(slotOf(&QtPage::title), 2);
  EXPECT_EQ(slotOf(&QtPage::groupNames), 3);
  EXPECT_EQ(slotOf(&QtPage::secondaryGroupNames), 4);
  EXPECT_EQ(slotOf(&QtPage::load), 5);
  EXPECT_EQ(slotOf(&QtPage::save), 6);
  EXPECT_EQ(slotOf(&QtPage::isValid), 7);
  EXPECT_EQ(slotOf(&QtPage::help), 8);
  EXPECT_EQ(slotOf(&QtPage::hasHelp), 9);
  EXPECT_EQ(slotOf(&QtPage::createWidgets), 10);
}

TEST(DispatchOrderTest, ListenerHasItsDestructorFirstThenHandleEvent) {
  // A virtual destructor takes two slots in this ABI.
  EXPECT_EQ(slotOf(&EventListener::handleEvent), 2);
}

TEST(DispatchOrderTest, PaneLoadsThenSaves) {
  EXPECT_EQ(slotOf(&plugins::Pane::load), 0);
  EXPECT_EQ(slotOf(&plugins::Pane::save), 1);
}

TEST(DispatchOrderTest, PropertySetOperationsInTheOrderThePageReliesOn) {
  expectInThisOrder(
      {OPERATION(VariablePropertySet::dataType), OPERATION(VariablePropertySet::getString),
       OPERATION(VariablePropertySet::getDouble), OPERATION(VariablePropertySet::getBool),
       OPERATION(VariablePropertySet::hasGroup), OPERATION(VariablePropertySet::addGroup),
       OPERATION(VariablePropertySet::removeGroup), OPERATION(VariablePropertySet::setString),
       OPERATION(VariablePropertySet::setDouble), OPERATION(VariablePropertySet::setBool)});
}

TEST(DispatchOrderTest, DialogServicesInTheOrderThePageReliesOn) {
  expectInThisOrder({OPERATION(DialogHost::propertyCatalog), OPERATION(DialogHost::environment),
                     OPERATION(DialogHost::eventSource), OPERATION(DialogHost::showHelp)});
  expectInThisOrder(
      {OPERATION(HostEnvironment::inManagerTool), OPERATION(HostEnvironment::dataTypeKind)});
  expectInThisOrder({OPERATION(DialogEvent::kind), OPERATION(DialogEvent::propertySet)});
}

TEST(DispatchOrderTest, EnumerationValuesComeAfterThePropertysOperations) {
  struct OneMore : VariableProperty {
    virtual void first() {}
  };
  EXPECT_GE(slotOf(&VariablePropertyEnum::values), slotOf(&OneMore::first));
}

TEST(DispatchOrderTest, DialogHostComesAfterTheOperationsOfQWidget) {
  struct OneMore : QWidget {
    virtual void first() {}
  };
  EXPECT_GE(slotOf(&PageHostWidget::dialogHost), slotOf(&OneMore::first));
}

}  // namespace
