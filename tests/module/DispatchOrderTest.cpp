// The host calls the page, and the page calls the host, by the place of each
// operation in its interface's dispatch table. These tests pin every place, so
// that moving an operation fails here and not in the host. They read the
// Itanium C++ ABI's form of a pointer to a virtual member: one more than the
// byte offset of its slot.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "host/DialogEvent.h"
#include "host/DialogHost.h"
#include "host/EventListener.h"
#include "host/HostEnvironment.h"
#include "host/PageHostWidget.h"
#include "host/QtPage.h"
#include "host/VariablePropertyEnum.h"
#include "host/VariablePropertySet.h"
#include "panes/Pane.h"

namespace {

template <typename Member>
std::ptrdiff_t slotOf(Member member) {
  struct ItaniumMemberPointer {
    std::ptrdiff_t pointer;
    std::ptrdiff_t adjustment;
  };
  static_assert(sizeof(Member) == sizeof(ItaniumMemberPointer), "Itanium ABI member pointer");
  ItaniumMemberPointer representation;
  std::memcpy(&representation, &member, sizeof representation);
  EXPECT_EQ(representation.pointer % 2, 1) << "not a virtual operation";
  return (representation.pointer - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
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

TEST(DispatchOrderTest, PropertySetOperationsInTheirPublishedOrder) {
  EXPECT_EQ(slotOf(&VariablePropertySet::dataType), 0);
  EXPECT_EQ(slotOf(&VariablePropertySet::getString), 1);
  EXPECT_EQ(slotOf(&VariablePropertySet::getDouble), 2);
  EXPECT_EQ(slotOf(&VariablePropertySet::getBool), 3);
  EXPECT_EQ(slotOf(&VariablePropertySet::hasGroup), 4);
  EXPECT_EQ(slotOf(&VariablePropertySet::addGroup), 5);
  EXPECT_EQ(slotOf(&VariablePropertySet::removeGroup), 6);
  EXPECT_EQ(slotOf(&VariablePropertySet::setString), 7);
  EXPECT_EQ(slotOf(&VariablePropertySet::setDouble), 8);
  EXPECT_EQ(slotOf(&VariablePropertySet::setBool), 9);
}

TEST(DispatchOrderTest, DialogServicesInTheirPublishedOrder) {
  EXPECT_EQ(slotOf(&DialogHost::propertyCatalog), 0);
  EXPECT_EQ(slotOf(&DialogHost::environment), 1);
  EXPECT_EQ(slotOf(&DialogHost::eventSource), 2);
  EXPECT_EQ(slotOf(&DialogHost::showHelp), 3);
  EXPECT_EQ(slotOf(&HostEnvironment::inManagerTool), 0);
  EXPECT_EQ(slotOf(&HostEnvironment::dataTypeKind), 1);
  EXPECT_EQ(slotOf(&DialogEvent::kind), 0);
  EXPECT_EQ(slotOf(&DialogEvent::propertySet), 1);
  EXPECT_EQ(slotOf(&VariablePropertyEnum::values), slotOf(&VariableProperty::name) + 1);
}

TEST(DispatchOrderTest, DialogHostIsTheContainersSecondOwnOperation) {
  EXPECT_EQ(slotOf(&PageHostWidget::dialogHost), slotOf(&PageHostWidget::reserved) + 1);
  // The first own operation comes right after QWidget's last one.
  struct OneMore : QWidget {
    virtual void first() {}
  };
  EXPECT_EQ(slotOf(&PageHostWidget::reserved), slotOf(&OneMore::first));
}

}  // namespace
