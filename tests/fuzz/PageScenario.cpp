/*
 * Drives one logging page against a fake host and takes its choices from the fuzz input. The
 * constructor fills the catalog, the environment and the properties, run performs up to 48 random
 * steps, and checkFixedPoint closes the run. Building the widgets, load, save, help and events go
 * through callPage, which arms a planned host failure, judges the exception that comes out and
 * disarms the host again. Any broken rule ends in violation, which aborts, so the fuzzer reports
 * the input as a crash.
 */
#include "tests/fuzz/PageScenario.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QString>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "host/NotFound.h"
#include "page/LoggingPage.h"
#include "tests/support/FakeDialogEvent.h"
#include "tests/support/HostFailure.h"
#include "tests/support/WideText.h"

namespace zu::testing {

namespace {

using variable::TypeHandle;
using variable::dialog::plugins::LoggingPage;

// Type handles run from 0 to 3. setUpEnvironment gives each one a kind, and later steps pick only
// among these.
constexpr int kTypes = 4;
// Bounds the work for one input, however long it is.
constexpr int kMostSteps = 48;
// describe looks at these names alone, so the fixed-point check covers just these properties and
// the groups.
constexpr const char* kNames[] = {"Logging:LogData", "Logging:LogEvents", "Logging:ValueRes",
                                  "Logging:Deadband", "Logging:LogFormat"};

// Aborts instead of throwing, so no catch block on the way can swallow the report.
[[noreturn]] void violation(const std::string& what) {
  std::fprintf(stderr, "page rule broken: %s\n", what.c_str());
  std::abort();
}

// Doubles a host or a user might hand over, beside any bit pattern at all.
double specialDouble(FuzzedDataProvider& input) {
  constexpr double kSpecials[] = {0.0,
                                  -0.0,
                                  std::numeric_limits<double>::quiet_NaN(),
                                  -std::numeric_limits<double>::quiet_NaN(),
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::denorm_min(),
                                  -std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::lowest(),
                                  std::numeric_limits<double>::epsilon(),
                                  0.01,
                                  0.0013,
                                  0.005,
                                  0.995,
                                  0.5,
                                  1.0,
                                  1.0000001,
                                  -0.25,
                                  100.0,
                                  1e-7,
                                  1e300,
                                  -1e300};
  return input.PickValueInArray(kSpecials);
}

// Format texts near the interesting cases: case differences, non-Latin-1
// letters, the empty text, a trailing space.
const char* formatText(FuzzedDataProvider& input) {
  // U+00DC has a Latin-1 code, while the characters of the two texts after it have none.
  constexpr const char* kTexts[] = {
      "Text",  "Binary", "text",           "TEXT",         "",
      "Text ", "???",    "\u00DCbersicht", "\u65E5\u672C", "\U0001F4DC"};
  return input.PickValueInArray(kTexts);
}

}  // namespace

// Properties come in the fixed order of kNames, one line each even when absent, so two
// descriptions can be compared line by line.
std::vector<std::string> describe(const FakePropertySet& set) {
  std::vector<std::string> lines;
  for (const char* name : kNames) {
    std::string line = name;
    // The types are tried in turn, and the first that yields a value decides the line.
    if (const auto flag = set.get<bool>(name)) {
      line += *flag ? " = true" : " = false";
    } else if (const auto number = set.get<double>(name); number && *number == 0.0) {
      line += " = 0";  // of either sign: the two zeros are one value
    } else if (number) {
      // The bit pattern tells apart NaNs that print alike. As text, a NaN also equals itself,
      // which it would not as a double.
      std::uint64_t bits = 0;
      std::memcpy(&bits, &*number, sizeof bits);
      // The longest text has 3 + 24 + 7 + 16 + 1 = 51 characters, so it fits.
      char text[64];
      std::snprintf(text, sizeof text, " = %.17g (bits %016llx)", *number,
                    static_cast<unsigned long long>(bits));
      line += text;
    } else if (const auto bytes = set.get<std::string>(name)) {
      // Hex keeps zero bytes and unprintable ones visible: Text is shown as 54657874.
      line += " = \"" + QByteArray::fromStdString(*bytes).toHex().toStdString() + "\" (hex)";
    } else {
      line += " absent";
    }
    lines.push_back(line);
  }
  for (const std::string& group : set.groups()) {
    lines.push_back("group " + group);
  }
  return lines;
}

// A new page has count zero, so the scenario takes the reference that its destructor gives back.
// The catalog comes first because setUpProperties may draw on the formats collected there.
PageScenario::PageScenario(FuzzedDataProvider& input) : input(input), page(new LoggingPage()) {
  page->addRef();
  setUpCatalog();
  setUpEnvironment();
  setUpProperties();
}

PageScenario::~PageScenario() {
  // Nothing may throw during teardown, since an exception leaving a destructor ends the process.
  host.log.throwNever();
  // The reference is dropped while the container and its widgets still exist.
  page->release();
  host.container.reset();
}

void PageScenario::setUpCatalog() {
  const int count = input.ConsumeIntegralInRange(0, 6);
  for (int i = 0; i < count; ++i) {
    formats.push_back(input.ConsumeBool() ? std::string(formatText(input))
                                          : input.ConsumeRandomLengthString(12));
  }
  host.logFormat().setValueList(formats);
  // Four of the sixteen values spoil the catalog; the other twelve leave it whole. The switch
  // follows setValueList because case 3 replaces the list just set.
  switch (input.ConsumeIntegralInRange(0, 15)) {
    case 0:
      host.catalog().setHasLoggingGroup(false);
      break;
    case 1:
      host.catalog().loggingGroup().setLogFormat(FakePropertyGroup::LogFormat::NotAnEnumeration);
      break;
    case 2:
      host.catalog().loggingGroup().setLogFormat(FakePropertyGroup::LogFormat::Absent);
      break;
    case 3:
      host.logFormat().setNullList();
      break;
    default:
      break;
  }
}

void PageScenario::setUpEnvironment() {
  // 1 and 11 are listed twice, so each is drawn with double weight.
  constexpr int kKinds[] = {0, 1, 11, 1, 11, 2, 10, 12, -1, 0x7fffffff};
  for (int type = 0; type < kTypes; ++type) {
    const int kind = input.PickValueInArray(kKinds);
    host.environment().setKind(TypeHandle(type), kind, input.ConsumeIntegralInRange(0, 7) == 0);
  }
  host.environment().setInManagerTool(input.ConsumeBool());
  host.dialogHost.setShowHelpResult(input.ConsumeIntegralInRange(-1, 1));
  host.set.setType(TypeHandle(input.ConsumeIntegralInRange(0, kTypes - 1)));
  // Three draws in four start with the group present.
  if (input.ConsumeIntegralInRange(0, 3) != 0) {
    host.set.putGroup("Logging");
  }
}

void PageScenario::setUpProperties() {
  for (const char* name : kNames) {
    putProperty(name);
  }
}

// Mixes four sources: the listed special values, any 64-bit pattern, any finite double, and the
// narrow range from -2 to 2.
double PageScenario::anyDouble() {
  switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0:
      return specialDouble(input);
    case 1: {
      const auto bits = input.ConsumeIntegral<std::uint64_t>();
      double value = 0;
      // Copies the bits unchanged, so NaNs with any payload can come out.
      std::memcpy(&value, &bits, sizeof value);
      return value;
    }
    case 2:
      return input.ConsumeFloatingPoint<double>();
    default:
      return input.ConsumeFloatingPointInRange(-2.0, 2.0);
  }
}

std::string PageScenario::formatValue() {
  const int choice = input.ConsumeIntegralInRange(0, 2);
  // With no formats, choice 0 falls through to the random bytes at the end. The test also keeps
  // formats.size() - 1 from wrapping round to a huge index.
  if (choice == 0 && !formats.empty()) {
    // One of the offered values as the host would store it: 8-bit Latin-1.
    const std::string& format =
        formats[input.ConsumeIntegralInRange<std::size_t>(0, formats.size() - 1)];
    return QString::fromStdString(format).toLatin1().toStdString();
  }
  if (choice == 1) {
    // Stays UTF-8, unlike choice 0: U+00DC arrives as the two bytes C3 9C, not as the single byte
    // DC.
    return formatText(input);
  }
  return input.ConsumeRandomLengthString(16);  // any bytes, zeros included
}

// Absent, stored with the right type, or stored with a type the page does not
// read it as (which the host answers with NotFound).
void PageScenario::putProperty(const std::string& name) {
  // 0 erases, 1 stores a wrong type, and 2 to 5 store a fitting value, so four draws in six are
  // well typed.
  const int shape = input.ConsumeIntegralInRange(0, 5);
  if (shape == 0) {
    host.set.erase(name);
    return;
  }
  if (shape == 1) {
    host.set.put(name, name == "Logging:LogFormat" ? FakePropertySet::Value(true)
                                                   : FakePropertySet::Value(std::string("1")));
    return;
  }
  if (name == "Logging:LogData" || name == "Logging:LogEvents") {
    host.set.put(name, input.ConsumeBool());
  } else if (name == "Logging:LogFormat") {
    host.set.put(name, formatValue());
  } else {
    host.set.put(name, anyDouble());
  }
}

template <typename Call>
void PageScenario::callPage(const char* operation, Call call) {
  // 0 stands for no planned failure.
  host.log.throwAtCall(plannedFailure);
  try {
    call();
  } catch (const HostFailure&) {
    // With a failure planned, this exception is the expected outcome. The call may also return
    // normally, for example when the sixth host call was to fail and the operation made only two.
    if (plannedFailure == 0) {
      violation(std::string("a host failure nobody planned left ") + operation);
    }
  } catch (const tarn::exception::NotFound&) {
    violation(std::string("NotFound left ") + operation);
  } catch (const std::bad_alloc&) {
    violation(std::string("bad_alloc left ") + operation + " with memory to spare");
  } catch (...) {
    violation(std::string("an exception of its own left ") + operation);
  }
  // A plan holds for one operation only. It is cleared here so that the scenario's own use of the
  // host cannot trip over it.
  host.log.throwNever();
  plannedFailure = 0;
}

void PageScenario::run() {
  // Stops early once the input is used up; the fixed-point check runs either way.
  for (int steps = 0; steps < kMostSteps && input.remaining_bytes() > 0; ++steps) {
    step();
  }
  checkFixedPoint();
}

void PageScenario::step() {
  switch (input.ConsumeIntegralInRange(0, 11)) {
    case 0:
      createWidgets();
      break;
    case 1:
      callPage("load", [&] { page->load(&host.set); });
      break;
    case 2: {
      const bool enabled = input.ConsumeBool();
      callPage("save", [&] { page->save(&host.set, enabled); });
      break;
    }
    case 3:
      callPage("help", [&] { page->help(); });
      break;
    case 4:
      deliverEvent();
      break;
    case 5:
      host.set.setType(TypeHandle(input.ConsumeIntegralInRange(0, kTypes - 1)));
      break;
    case 6:
      putProperty(input.PickValueInArray(kNames));
      break;
    case 7:
      editAsUser();
      break;
    case 8:
      askConstantQueries();
      break;
    case 9:
      // Toggles the group: removed if present, added if not.
      if (host.set.groups().count("Logging") != 0) {
        host.set.removeGroup(&host.catalog().loggingGroup());
      } else {
        host.set.putGroup("Logging");
      }
      break;
    case 10:
      // The host fails at one of its next calls into the page's next
      // operation; only once the page stands,
      // since a page whose widgets failed to build is not used again.
      if (widgetsBuilt) {
        // Starts at 1 because 0 means no plan. The plan waits through steps that do not use
        // callPage, such as user edits, and strikes in the next operation that does.
        plannedFailure = input.ConsumeIntegralInRange<std::size_t>(1, 6);
      }
      break;
    default:
      host.environment().setInManagerTool(input.ConsumeBool());
      break;
  }
}

void PageScenario::createWidgets() {
  // Returning before callPage also leaves a planned failure pending for a later operation.
  if (widgetsBuilt) {
    return;  // the host builds the page once
  }
  callPage("createWidgets", [&] {
    page->createWidgets(host.container.get());
    // Reached only when createWidgets returned, so a build that threw does not count as done.
    widgetsBuilt = true;
  });
}

void PageScenario::deliverEvent() {
  // Half of the entries are 1; the others each come up once in six.
  constexpr int kEventKinds[] = {1, 1, 1, 0, 2, -1};
  FakeDialogEvent event(host.log, input.PickValueInArray(kEventKinds), &host.set);
  if (input.ConsumeIntegralInRange(0, 15) == 0) {
    event.setNullAddress(true);
  }
  // The type may change between making the event and delivering it, so the page can meet a set
  // that differs from the one the event was made for.
  if (input.ConsumeBool()) {
    host.set.setType(TypeHandle(input.ConsumeIntegralInRange(0, kTypes - 1)));
  }
  callPage("handleEvent", [&] { host.events().deliver(event); });
}

// What a user can do with the widgets: a value typed or stepped in a spin box
// (never NaN, which no spin box takes from the keyboard), another choice, a click.
void PageScenario::editAsUser() {
  // Looked up anew for each edit, since the widgets may not exist yet. Each case tests for an
  // empty list first: the upper bound would be -1, and ConsumeIntegralInRange aborts when its
  // bounds are reversed.
  const auto spinBoxes = host.container->findChildren<QDoubleSpinBox*>();
  const auto comboBoxes = host.container->findChildren<QComboBox*>();
  const auto checkBoxes = host.container->findChildren<QCheckBox*>();
  const auto groupBoxes = host.container->findChildren<QGroupBox*>();
  switch (input.ConsumeIntegralInRange(0, 4)) {
    case 0:
      if (!spinBoxes.isEmpty()) {
        const double value = anyDouble();
        spinBoxes[input.ConsumeIntegralInRange<int>(0, spinBoxes.size() - 1)]->setValue(
            std::isnan(value) ? 0.0 : value);
      }
      break;
    case 1:
      if (!spinBoxes.isEmpty()) {
        spinBoxes[input.ConsumeIntegralInRange<int>(0, spinBoxes.size() - 1)]->stepBy(
            input.ConsumeIntegralInRange(-3, 3));
      }
      break;
    case 2:
      if (!comboBoxes.isEmpty()) {
        QComboBox* box = comboBoxes.first();
        // Runs from -1, no selection, to count(), one past the last entry, so an index out of
        // range is tried as well.
        box->setCurrentIndex(input.ConsumeIntegralInRange(-1, box->count()));
      }
      break;
    case 3:
      if (!checkBoxes.isEmpty()) {
        // click has no effect on a disabled box, just as for a user.
        checkBoxes[input.ConsumeIntegralInRange<int>(0, checkBoxes.size() - 1)]->click();
      }
      break;
    default:
      if (!groupBoxes.isEmpty()) {
        groupBoxes.first()->setChecked(input.ConsumeBool());
      }
      break;
  }
}

// These calls bypass callPage, so a planned failure is not armed for them and stays pending.
void PageScenario::askConstantQueries() {
  if (utf8(page->title()->c_str()) != "Logging") {
    violation("the title is not \"Logging\"");
  }
  const auto* groups = page->groupNames();
  // The size is tested first, so begin[0] is read only when there is an element.
  if (groups->size() != 1 || utf8(groups->begin[0].c_str()) != "Logging") {
    violation("the group list is not the one name \"Logging\"");
  }
  // Compares pointers: both queries must return the very same list, not an equal one.
  if (page->secondaryGroupNames() != groups || !page->isValid() || !page->hasHelp()) {
    violation("a constant answer changed");
  }
}

// A load and save, and then another: the second pair must write what the first wrote.
void PageScenario::checkFixedPoint() {
  // Without widgets there is no load and save to compare.
  if (!widgetsBuilt) {
    return;
  }
  plannedFailure = 0;  // a failure planned by the last step is not for these
  const auto loadAndSave = [&] {
    page->load(&host.set);
    page->save(&host.set, true);
  };
  // Remembers the log position so that the report lists only the calls of these two rounds.
  const std::size_t callsBefore = host.log.size();
  callPage("the first load and save", loadAndSave);
  // The set as it stood before is not compared, because the first save may change values. Only
  // what it wrote has to survive the second round.
  const std::vector<std::string> first = describe(host.set);
  callPage("the second load and save", loadAndSave);
  const std::vector<std::string> second = describe(host.set);
  if (first != second) {
    std::string report = "a second load and save wrote other values; the host saw:";
    for (std::size_t i = callsBefore; i < host.log.size(); ++i) {
      report += "\n  " + host.log.calls()[i];
    }
    // Runs to the longer of the two lists. If the first has 6 lines and the second 5, the sixth
    // pair shows a dash for the second.
    for (std::size_t i = 0; i < first.size() || i < second.size(); ++i) {
      report += "\n  first:  " + (i < first.size() ? first[i] : std::string("-"));
      report += "\n  second: " + (i < second.size() ? second[i] : std::string("-"));
    }
    violation(report);
  }
}

}  // namespace zu::testing
