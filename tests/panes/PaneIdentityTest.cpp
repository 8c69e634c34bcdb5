// What the three panes share: their Qt identity, the cross-cast to Pane that
// the page relies on (that no other widget of the page's tree yields a Pane
// part is checked on the page's tree), and reads and writes on every load and
// save.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QMetaObject>
#include <QWidget>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "panes/AnalogPane.h"
#include "panes/CustomPane.h"
#include "panes/StringPane.h"
#include "tests/panes/PaneTest.h"

namespace zu::testing {
namespace {

using variable::dialog::plugins::AnalogPane;
using variable::dialog::plugins::CustomPane;
using variable::dialog::plugins::Pane;
using variable::dialog::plugins::StringPane;

// The rows feed both suites below. make returns the pane as a plain QWidget, so the tests hold it
// through its base and reach the Pane part by a cast.
struct PaneClass {
  const char* label;
  const char* className;
  const QMetaObject* staticMetaObject;
  std::function<std::unique_ptr<QWidget>(FakeHost&)> make;
  std::vector<std::string> loadCalls;  // on an empty property set
  // Entries stand in call order without the "set." prefix, as callsTo("set") returns them. The
  // vectors are compared whole, so an extra or reordered call fails too.
  std::vector<std::string> saveCalls;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PaneClass; otherwise a failing case is described by the raw bytes of the row.
void PrintTo(const PaneClass& row, std::ostream* out) { *out << row.label; }

const PaneClass kPaneClasses[] = {
    {"Analog",
     "zu::variable::dialog::plugins::AnalogPane",
     &AnalogPane::staticMetaObject,
     [](FakeHost&) { return std::make_unique<AnalogPane>(nullptr); },
     {"getDouble Logging:ValueRes", "getDouble Logging:Deadband"},
     {"setDouble Logging:ValueRes", "setDouble Logging:Deadband"}},
    {"String",
     "zu::variable::dialog::plugins::StringPane",
     &StringPane::staticMetaObject,
     [](FakeHost& host) { return std::make_unique<StringPane>(&host.dialogHost, nullptr); },
     {"getString Logging:LogFormat"},
     {"setString Logging:LogFormat"}},
    {"Custom",
     "zu::variable::dialog::plugins::CustomPane",
     &CustomPane::staticMetaObject,
     [](FakeHost&) { return std::make_unique<CustomPane>(nullptr); },
     {"getBool Logging:LogData"},
     {"setBool Logging:LogData"}},
};

// The label becomes the last part of the test name, so labels must be unique and hold only
// letters, digits and underscores.
std::string paneClassName(const ::testing::TestParamInfo<PaneClass>& info) {
  return info.param.label;
}

class PaneIdentity : public PaneTest, public ::testing::WithParamInterface<PaneClass> {
 protected:
  // This initializer runs after the PaneTest constructor, so the locale is set, host exists and
  // GetParam() is valid. As a derived member the pane is also destroyed before host.
  std::unique_ptr<QWidget> pane = GetParam().make(host);
};

TEST_P(PaneIdentity, MetaObjectIsTheClassOwnWithTheQualifiedNameUnderQWidget) {
  const QMetaObject* meta = pane->metaObject();
  EXPECT_EQ(meta, GetParam().staticMetaObject);
  // The pointer comparison alone is not enough: a class without Q_OBJECT would inherit QWidget's
  // staticMetaObject and still pass it, but its name would read "QWidget".
  EXPECT_STREQ(meta->className(), GetParam().className);
  EXPECT_EQ(meta->superClass(), &QWidget::staticMetaObject);
}

TEST_P(PaneIdentity, MetaObjectAddsNoMethodsPropertiesEnumeratorsOrClassInfo) {
  const QMetaObject* meta = pane->metaObject();
  // Each count includes inherited entries and each offset is the number inherited, so equality
  // means that the class adds none of that kind.
  EXPECT_EQ(meta->methodCount(), meta->methodOffset());
  EXPECT_EQ(meta->propertyCount(), meta->propertyOffset());
  EXPECT_EQ(meta->enumeratorCount(), meta->enumeratorOffset());
  EXPECT_EQ(meta->classInfoCount(), meta->classInfoOffset());
}

TEST_P(PaneIdentity, DynamicCastFromTheWidgetFindsThePanePart) {
  Pane* part = dynamic_cast<Pane*>(pane.get());
  ASSERT_NE(part, nullptr);
  // Pane is a second base beside QWidget, so its part lies at another address. Going through void*
  // compares the raw addresses.
  EXPECT_NE(static_cast<void*>(part), static_cast<void*>(pane.get()));
}

TEST_P(PaneIdentity, ReadsEachPropertyOnLoadAndWritesEachOnEverySave) {
  Pane* part = dynamic_cast<Pane*>(pane.get());
  ASSERT_NE(part, nullptr);
  // Drops what was logged during construction, when StringPane already queries the host.
  host.log.clear();
  part->load(&host.set);
  EXPECT_EQ(host.log.callsTo("set"), GetParam().loadCalls);

  host.log.clear();
  part->save(&host.set);
  EXPECT_EQ(host.log.callsTo("set"), GetParam().saveCalls);
  host.log.clear();
  part->save(&host.set);
  EXPECT_EQ(host.log.callsTo("set"), GetParam().saveCalls) << "a save without change writes again";
}

TEST_P(PaneIdentity, AnotherPanesQualifiedNameYieldsNull) {
  for (const PaneClass& other : kPaneClasses) {
    if (std::string(other.className) != GetParam().className) {
      EXPECT_EQ(pane->qt_metacast(other.className), nullptr) << other.className;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Panes, PaneIdentity, ::testing::ValuesIn(kPaneClasses), paneClassName);

// What qt_metacast answers for one name.
enum class Answer { Object, PanePart, Null };

struct MetacastName {
  const char* label;
  const char* name;  // null: a null name; kOwnClassName: the class's own qualified name
  Answer answer;
};

void PrintTo(const MetacastName& row, std::ostream* out) { *out << row.label; }

// A marker recognised by address, so its text does not matter. It is a named array because two
// equal literals need not share one address.
const char kOwnClassName[] = "(own class name)";

// The Pane part answers to the bare name "Pane" and not to its qualified one, while the pane class
// answers to its qualified name and not to its short one.
const MetacastName kMetacastNames[] = {
    {"OwnQualifiedName", kOwnClassName, Answer::Object},
    {"Pane", "Pane", Answer::PanePart},
    {"QWidget", "QWidget", Answer::Object},
    {"QObject", "QObject", Answer::Object},
    {"NullName", nullptr, Answer::Null},
    {"EmptyName", "", Answer::Null},
    {"QualifiedPane", "zu::variable::dialog::plugins::Pane", Answer::Null},
    {"LowerCasePane", "pane", Answer::Null},
    {"AnalogShortName", "AnalogPane", Answer::Null},
    {"StringShortName", "StringPane", Answer::Null},
    {"CustomShortName", "CustomPane", Answer::Null},
    {"UnrelatedClass", "QComboBox", Answer::Null},
};

class PaneMetacast : public PaneTest,
                     public ::testing::WithParamInterface<std::tuple<PaneClass, MetacastName>> {};

TEST_P(PaneMetacast, AnswersTheNameAsQtDoes) {
  const PaneClass& paneClass = std::get<0>(GetParam());
  const MetacastName& asked = std::get<1>(GetParam());
  std::unique_ptr<QWidget> pane = paneClass.make(host);
  // Comparing pointers also copes with the null name, which a text comparison could not take.
  const char* name = asked.name == kOwnClassName ? paneClass.className : asked.name;

  void* expected = nullptr;
  if (asked.answer == Answer::Object) {
    expected = static_cast<void*>(pane.get());
  } else if (asked.answer == Answer::PanePart) {
    // The real cross-cast supplies the expected address, offset of the Pane base included. Null is
    // ruled out first, as a null answer from qt_metacast would otherwise count as a match.
    expected = static_cast<void*>(dynamic_cast<Pane*>(pane.get()));
    ASSERT_NE(expected, nullptr);
  }
  EXPECT_EQ(pane->qt_metacast(name), expected);
}

std::string metacastCaseName(
    const ::testing::TestParamInfo<std::tuple<PaneClass, MetacastName>>& info) {
  return std::string(std::get<0>(info.param).label) + "_" + std::get<1>(info.param).label;
}

// Combines 3 panes with 12 names into 36 cases, named like Analog_NullName.
INSTANTIATE_TEST_SUITE_P(Panes, PaneMetacast,
                         ::testing::Combine(::testing::ValuesIn(kPaneClasses),
                                            ::testing::ValuesIn(kMetacastNames)),
                         metacastCaseName);

}  // namespace
}  // namespace zu::testing
