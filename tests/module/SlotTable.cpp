// Prints the dispatch-table place of each operation of the host's interfaces
// that the host implements, and of each operation of the page's own interfaces,
// as the host headers it is built against lay them out. One line each:
// "host|page Interface::operation slot".
#include <cstddef>
#include <cstdio>

#include "host/DialogEvent.h"
#include "host/DialogHost.h"
#include "host/EventListener.h"
#include "host/EventSource.h"
#include "host/HostEnvironment.h"
#include "host/PageHostWidget.h"
#include "host/PropertyCatalog.h"
#include "host/PropertyGroup.h"
#include "host/QtPage.h"
#include "host/VariableProperty.h"
#include "host/VariablePropertyEnum.h"
#include "host/VariablePropertySet.h"
#include "tests/support/DispatchSlot.h"

namespace {

using namespace zu::variable;
using namespace zu::variable::dialog;

// One line of the output. The slot counts places in the dispatch table from zero;
// DispatchOrderTest takes a negative one to mean that the operation is not virtual.
struct Slot {
  const char* side;
  const char* operation;
  std::ptrdiff_t slot;
};
// The member is written once and serves both as the printed name and as the member pointer, so the
// two cannot drift apart. An overloaded operation would not work here, as its address alone is
// ambiguous.
#define HOST(member) \
  Slot { "host", #member, zu::testing::dispatchSlot(&member) }
#define PAGE(member) \
  Slot { "page", #member, zu::testing::dispatchSlot(&member) }

// Kept by hand: a new operation is printed only once it has an entry here. The slots follow the
// headers on the include path. With the DialogEvent of tests/host-variant, for example, `sequence`
// takes place 0, so `kind` prints 1 and, after `isCancelable`, `propertySet` prints 3.
const Slot slotTable[] = {
    HOST(PageHostWidget::dialogHost),
    HOST(DialogHost::propertyCatalog),
    HOST(DialogHost::environment),
    HOST(DialogHost::eventSource),
    HOST(DialogHost::showHelp),
    HOST(PropertyCatalog::group),
    HOST(PropertyGroup::property),
    HOST(VariableProperty::name),
    HOST(VariablePropertyEnum::values),
    HOST(HostEnvironment::inManagerTool),
    HOST(HostEnvironment::dataTypeKind),
    HOST(EventSource::addListener),
    HOST(DialogEvent::kind),
    HOST(DialogEvent::propertySet),
    HOST(VariablePropertySet::dataType),
    HOST(VariablePropertySet::getString),
    HOST(VariablePropertySet::getDouble),
    HOST(VariablePropertySet::getBool),
    HOST(VariablePropertySet::hasGroup),
    HOST(VariablePropertySet::addGroup),
    HOST(VariablePropertySet::removeGroup),
    HOST(VariablePropertySet::setString),
    HOST(VariablePropertySet::setDouble),
    HOST(VariablePropertySet::setBool),
    PAGE(QtPage::addRef),
    PAGE(QtPage::release),
    PAGE(QtPage::title),
    PAGE(QtPage::groupNames),
    PAGE(QtPage::secondaryGroupNames),
    PAGE(QtPage::load),
    PAGE(QtPage::save),
    PAGE(QtPage::isValid),
    PAGE(QtPage::help),
    PAGE(QtPage::hasHelp),
    PAGE(QtPage::createWidgets),
    PAGE(EventListener::handleEvent),
};

}  // namespace

int main() {
  for (const Slot& entry : slotTable) {
    // The slot is a ptrdiff_t, which needs %td.
    std::printf("%s %s %td\n", entry.side, entry.operation, entry.slot);
  }
}
