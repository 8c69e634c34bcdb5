#pragma once

#include <string>
#include <vector>

#include "page/LoggingPage.h"
#include "tests/support/FakeHost.h"

class QCheckBox;
class QGroupBox;
class QStackedWidget;
class QVBoxLayout;
class QWidget;

namespace zu::testing {

// A page that also records the host's view of its own load and save, as
// "page.load" and "page.save true|false", whenever it is given a log.
class RecordingPage : public variable::dialog::plugins::LoggingPage {
 public:
  void load(variable::VariablePropertySet* propertySet) override;
  void save(variable::VariablePropertySet* propertySet, bool enabled) override;

  CallLog* log = nullptr;
};

// The page's widgets as found from the container by their places; a member is
// null where the tree does not have the expected shape.
struct PageTree {
  QVBoxLayout* pageLayout = nullptr;
  QVBoxLayout* checkBoxColumn = nullptr;
  QCheckBox* logEvents = nullptr;
  QStackedWidget* paneStack = nullptr;
  QGroupBox* logData = nullptr;
  QVBoxLayout* groupLayout = nullptr;
  QStackedWidget* typedPaneStack = nullptr;
};

PageTree findTree(QWidget* container);
// The class name from the widget's meta-object, or "(none)".
std::string className(const QWidget* widget);

// The type handle the harness gives to a data type of this kind.
variable::TypeHandle typeOfKind(int kind, bool customOnly = false);
// How the fake environment records the classification of that type.
std::string kindCall(int kind, bool customOnly = false);

// The pane a test expects on show.
enum class Shown { Custom, Analog, String };

// The calls one load makes: the classification, then the reads of the pane on
// show, then those of the page.
std::vector<std::string> loadCalls(int kind, bool customOnly, Shown shown);
// The calls one save with enabled true makes: the group, then the writes of the
// pane on show, then those of the page.
std::vector<std::string> saveCalls(Shown shown);

// One page, taken with addRef, in front of a fake host.
class PageHarness {
 public:
  PageHarness();
  ~PageHarness();
  PageHarness(const PageHarness&) = delete;
  PageHarness& operator=(const PageHarness&) = delete;

  variable::dialog::QtPage& page() { return *recording; }
  variable::dialog::EventListener& listener() { return *recording; }

  // createWidgets, then a clean log.
  void build();
  // Gives the variable a data type of this kind.
  void setKind(int kind, bool customOnly = false);
  // setKind and load, then a clean log.
  void loadKind(int kind, bool customOnly = false);
  PageTree tree() const { return findTree(host.container.get()); }

  FakeHost host;
  RecordingPage* recording;
};

}  // namespace zu::testing
