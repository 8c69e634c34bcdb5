/*
 * Drives a logging page against a fake host and gives tests the widget tree and the host calls to
 * compare. A harness holds one reference to its page; build creates the widgets, setKind arranges
 * the host's answers, and loadKind adds a load. Both build and loadKind clear the log, so that it
 * holds just what the test does next. findTree looks widgets up by position, and loadCalls and
 * saveCalls list the expected calls in order.
 */
#include "tests/page/PageHarness.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zu::testing {

// Recorded before the base class runs, so the entry stands ahead of the host calls that the load
// makes.
void RecordingPage::load(variable::VariablePropertySet* propertySet) {
  if (log != nullptr) {
    log->record("page.load");
  }
  LoggingPage::load(propertySet);
}

void RecordingPage::save(variable::VariablePropertySet* propertySet, bool enabled) {
  if (log != nullptr) {
    log->record(enabled ? "page.save true" : "page.save false");
  }
  LoggingPage::save(propertySet, enabled);
}

namespace {

// A null layout, an index past the end and an item that is no widget give null, which lets
// findTree carry on past a missing part.
QWidget* widgetAt(QLayout* layout, int index) {
  QLayoutItem* item = layout != nullptr ? layout->itemAt(index) : nullptr;
  return item != nullptr ? item->widget() : nullptr;
}

QVBoxLayout* layoutAt(QLayout* layout, int index) {
  QLayoutItem* item = layout != nullptr ? layout->itemAt(index) : nullptr;
  return item != nullptr ? qobject_cast<QVBoxLayout*>(item->layout()) : nullptr;
}

}  // namespace

PageTree findTree(QWidget* container) {
  PageTree tree;
  tree.pageLayout = qobject_cast<QVBoxLayout*>(container->layout());
  tree.checkBoxColumn = layoutAt(tree.pageLayout, 0);
  tree.logEvents = qobject_cast<QCheckBox*>(widgetAt(tree.checkBoxColumn, 0));
  tree.paneStack = qobject_cast<QStackedWidget*>(widgetAt(tree.pageLayout, 1));
  if (tree.paneStack != nullptr) {
    tree.logData = qobject_cast<QGroupBox*>(tree.paneStack->widget(1));
  }
  if (tree.logData != nullptr) {
    tree.groupLayout = qobject_cast<QVBoxLayout*>(tree.logData->layout());
  }
  tree.typedPaneStack = qobject_cast<QStackedWidget*>(widgetAt(tree.groupLayout, 0));
  return tree;
}

std::string className(const QWidget* widget) {
  return widget != nullptr ? widget->metaObject()->className() : "(none)";
}

variable::TypeHandle typeOfKind(int kind, bool customOnly) {
  // Kind and flag together pick the handle: kind 11 gives 1022, or 1023 with customOnly, and kind
  // 12 starts at 1024, so neighbours do not collide.
  return variable::TypeHandle{static_cast<std::uint32_t>(1000 + 2 * kind + (customOnly ? 1 : 0))};
}

std::string kindCall(int kind, bool customOnly) {
  return "env.dataTypeKind " +
         std::to_string(static_cast<std::uint32_t>(typeOfKind(kind, customOnly)));
}

std::vector<std::string> loadCalls(int kind, bool customOnly, Shown shown) {
  std::vector<std::string> calls = {"host.environment", "set.dataType", kindCall(kind, customOnly)};
  switch (shown) {
    case Shown::Analog:
      calls.insert(calls.end(),
                   {"set.getDouble Logging:ValueRes", "set.getDouble Logging:Deadband"});
      break;
    case Shown::String:
      calls.push_back("set.getString Logging:LogFormat");
      break;
    case Shown::Custom:
      break;
  }
  // The pane's own settings come before these two. For Custom the LogData read is made by the pane
  // instead of the page, but its place in the order is the same.
  calls.insert(calls.end(), {"set.getBool Logging:LogData", "set.getBool Logging:LogEvents"});
  return calls;
}

std::vector<std::string> saveCalls(Shown shown) {
  std::vector<std::string> calls = {"host.propertyCatalog", "catalog.group Logging",
                                    "set.addGroup Logging"};
  switch (shown) {
    case Shown::Analog:
      calls.insert(calls.end(), {"set.setDouble Logging:ValueRes", "set.setDouble Logging:Deadband",
                                 "set.setBool Logging:LogData"});
      break;
    case Shown::String:
      calls.insert(calls.end(), {"set.setString Logging:LogFormat", "set.setBool Logging:LogData"});
      break;
    case Shown::Custom:
      calls.push_back("set.setBool Logging:LogData");  // the pane's own
      break;
  }
  calls.push_back("set.setBool Logging:LogEvents");
  return calls;
}

PageHarness::PageHarness() : recording(new RecordingPage()) { recording->addRef(); }

// This body runs before the members are destroyed, so host still exists while the page is
// released.
PageHarness::~PageHarness() { recording->release(); }

void PageHarness::build() {
  page().createWidgets(host.container.get());
  host.log.clear();
}

void PageHarness::setKind(int kind, bool customOnly) {
  // The set reports the handle and the environment turns that handle into a kind, so both must be
  // given the same one.
  host.environment().setKind(typeOfKind(kind, customOnly), kind, customOnly);
  host.set.setType(typeOfKind(kind, customOnly));
}

void PageHarness::loadKind(int kind, bool customOnly) {
  setKind(kind, customOnly);
  page().load(&host.set);
  host.log.clear();
}

}  // namespace zu::testing
