#include "page/LoggingPage.h"

#include <QObject>

#include "platform/WideChar.h"

namespace zu::variable::dialog::plugins {

namespace {

using tarn::DLLVector;
using tarn::DLLWString;

DLLWString makeTitle() {
  const QString translated = QObject::tr("Logging");
  return DLLWString(reinterpret_cast<const tarn::WideChar*>(translated.utf16()),
                    static_cast<std::size_t>(translated.size()));
}

}  // namespace

// The title and the group list are built once per module, on first use, and
// live until the module is unloaded; every page hands out the same two.
const DLLWString* LoggingPage::title() {
  static const DLLWString title = makeTitle();
  return &title;
}

const DLLVector<DLLWString>* LoggingPage::groupNames() {
  // The key of the property group, never translated.
  struct GroupList {
    GroupList() { names.push_back(DLLWString(ZU_WIDE("Logging"))); }
    DLLVector<DLLWString> names;
  };
  static const GroupList groups;
  return &groups.names;
}

const DLLVector<DLLWString>* LoggingPage::secondaryGroupNames() {
  return static_cast<Page*>(this)->groupNames();
}

bool LoggingPage::isValid() { return true; }

bool LoggingPage::hasHelp() { return true; }

// Not built yet: the widget tree, help, loading, saving and the reaction to
// events arrive with the page's next step.
void LoggingPage::createWidgets(PageHostWidget* /*container*/) {}
void LoggingPage::load(VariablePropertySet* /*propertySet*/) {}
void LoggingPage::save(VariablePropertySet* /*propertySet*/, bool /*enabled*/) {}
bool LoggingPage::help() { return false; }
void LoggingPage::handleEvent(DialogEvent* /*event*/) {}

}  // namespace zu::variable::dialog::plugins
