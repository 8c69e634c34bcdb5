#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <vector>

#include "tests/support/FakeHost.h"

namespace zu::variable::dialog::plugins {
class LoggingPage;
}

namespace zu::testing {

// One fuzz input read as a host: the catalog's enumeration, the environment's
// data types, the variable's property set, then page operations, host events
// and user edits in any order, calls before createWidgets included. Whatever
// the input, the page must not crash, must let the host's exceptions through
// as they are, and one more load and save after a load and save must write
// exactly what the first pair wrote. A broken rule aborts the process.
class PageScenario {
 public:
  explicit PageScenario(FuzzedDataProvider& input);
  ~PageScenario();
  PageScenario(const PageScenario&) = delete;
  PageScenario& operator=(const PageScenario&) = delete;

  void run();

 private:
  void setUpCatalog();
  void setUpEnvironment();
  void setUpProperties();
  void putProperty(const std::string& name);
  std::string formatValue();
  double anyDouble();

  void step();
  void createWidgets();
  void deliverEvent();
  void editAsUser();
  void askConstantQueries();
  void checkFixedPoint();

  // Runs one operation of the page with the planned host failure, if any;
  // only that failure may come out of it.
  template <typename Call>
  void callPage(const char* operation, Call call);

  FuzzedDataProvider& input;
  FakeHost host;
  variable::dialog::plugins::LoggingPage* page;
  std::vector<std::string> formats;  // the enumeration's values, UTF-8
  bool widgetsBuilt = false;
  std::size_t plannedFailure = 0;  // the host call of the next page operation that throws
};

// What the set holds, one readable line per property and group, exact to the bit.
std::vector<std::string> describe(const FakePropertySet& set);

}  // namespace zu::testing
