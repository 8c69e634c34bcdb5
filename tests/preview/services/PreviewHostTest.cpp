// The preview's host services, as the page sees them through the host's interfaces.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <stdexcept>

#include "host/NotFound.h"
#include "preview/services/HelpViewer.h"
#include "preview/services/PreviewCatalog.h"
#include "preview/services/PreviewEnvironment.h"
#include "preview/services/PreviewEvent.h"
#include "preview/services/PreviewEventSource.h"
#include "preview/services/PreviewPropertySet.h"
#include "tests/support/TaskAllocatorProbe.h"

namespace {

using zu::preview::DataTypeInfo;
using zu::preview::DataTypeTable;
using zu::preview::PreviewCatalog;
using zu::preview::PreviewEnvironment;
using zu::preview::PreviewPropertySet;
using zu::tarn::DLLString;
using zu::tarn::exception::NotFound;
using zu::testing::TaskAllocatorProbe;
using zu::variable::TypeHandle;

// The values cover three types and two name prefixes, Logging and Alarms. The text is wrapped in
// std::string because a bare literal is a const char pointer, which can also convert to bool.
PreviewPropertySet::Values sampleValues() {
  return {{"Logging:LogData", false},
          {"Logging:Deadband", 0.25},
          {"Logging:LogFormat", std::string("Binary")},
          {"Alarms:Limit", 7.0}};
}

// What a typed read of one name gives: found with the value, or NotFound.
struct ReadCase {
  const char* label;
  const char* name;
  char type;  // 'b' getBool, 'd' getDouble, 's' getString
  bool found;
};

// GoogleTest finds this by argument-dependent lookup and shows the label in a failure instead of
// the struct's raw bytes.
void PrintTo(const ReadCase& row, std::ostream* out) { *out << row.label; }

class PropertySetReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(PropertySetReadTest, ReadsStoredValueOrRaisesNotFoundKeepingTheDefault) {
  PreviewPropertySet set(TypeHandle{1}, {"Logging"}, sampleValues());
  const ReadCase& row = GetParam();
  const DLLString name(row.name);
  // Each target starts with something other than the stored value (true against false, -1.0
  // against 0.25, "default" against "Binary"), so a read that writes nothing cannot pass for one
  // that succeeded.
  bool flag = true;
  double number = -1.0;
  DLLString text("default");
  // The lambda defers the call, so that the same read can be placed inside either EXPECT_THROW or
  // EXPECT_NO_THROW below.
  auto read = [&] {
    switch (row.type) {
      case 'b':
        return set.getBool(name, &flag);
      case 'd':
        return set.getDouble(name, &number);
      default:
        return set.getString(name, &text);
    }
  };
  // A wrong type counts as not found: reading Logging:Deadband as a bool must throw although 0.25
  // is stored there. The three targets are checked together, so a write to the wrong one shows
  // too.
  if (!row.found) {
    EXPECT_THROW(read(), NotFound);
    EXPECT_TRUE(flag);
    EXPECT_EQ(number, -1.0);
    EXPECT_STREQ(text.c_str(), "default");
    return;
  }
  EXPECT_NO_THROW(read());
  // The map needs a name of its own. at() returns a reference into it, which would dangle if it
  // were taken from the temporary sampleValues() returns.
  const PreviewPropertySet::Values values = sampleValues();
  const auto& stored = values.at(row.name);
  switch (row.type) {
    case 'b':
      EXPECT_EQ(flag, std::get<bool>(stored));
      break;
    case 'd':
      EXPECT_EQ(number, std::get<double>(stored));
      break;
    default:
      // Building the string from pointer and length also tests length(); a comparison up to the
      // terminator would miss a wrong count.
      EXPECT_EQ(std::string(text.c_str(), text.length()), std::get<std::string>(stored));
  }
}

// The labels become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Reads, PropertySetReadTest,
    ::testing::Values(
        ReadCase{"Bool", "Logging:LogData", 'b', true},
        ReadCase{"Double", "Logging:Deadband", 'd', true},
        ReadCase{"Text", "Logging:LogFormat", 's', true},
        ReadCase{"AbsentBool", "Logging:LogEvents", 'b', false},    // absent
        ReadCase{"AbsentDouble", "Logging:ValueRes", 'd', false},   // absent
        ReadCase{"DoubleAsBool", "Logging:Deadband", 'b', false},   // stored as a double
        ReadCase{"BoolAsText", "Logging:LogData", 's', false},      // stored as a bool
        ReadCase{"TextAsDouble", "Logging:LogFormat", 'd', false},  // stored as a text
        ReadCase{"OtherCase", "logging:logdata", 'b', false}),      // names are exact
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.label); });

TEST(PropertySetTest, StringReadHandsTheOldBlockBackToTheTaskAllocator) {
  PreviewPropertySet set(TypeHandle{1}, {}, sampleValues());
  DLLString value("a default of some length");
  // The old address is kept for asking the probe about it; once getString has run, it must not be
  // read through.
  const char* oldBlock = value.c_str();
  ASSERT_TRUE(TaskAllocatorProbe::isLive(oldBlock));
  // Counted after value has its block. The read frees one block and leaves one new one, so the
  // count must come out equal; the temporary name is gone by the end of its statement.
  const std::int64_t liveBefore = TaskAllocatorProbe::liveBlocks();

  set.getString(DLLString("Logging:LogFormat"), &value);

  EXPECT_FALSE(TaskAllocatorProbe::isLive(oldBlock));
  EXPECT_TRUE(TaskAllocatorProbe::isLive(value.c_str()));
  EXPECT_EQ(TaskAllocatorProbe::liveBlocks(), liveBefore);
  EXPECT_STREQ(value.c_str(), "Binary");
  // The end pointer stands right after the six characters of "Binary", so the terminator is not
  // counted in the length.
  EXPECT_EQ(value.end, value.begin + 6);
}

TEST(PropertySetTest, GroupsComeAndGoThroughTheCatalogsGroups) {
  PreviewCatalog catalog({});
  PreviewPropertySet set(TypeHandle{1}, {}, sampleValues());
  zu::variable::PropertyGroup* logging = catalog.group(ZU_WIDE("Logging"));
  ASSERT_NE(logging, nullptr);
  EXPECT_FALSE(set.hasGroup(DLLString("Logging")));

  set.addGroup(logging);
  // The second add must leave a single entry, and the one removal below must then be enough to
  // take the group out.
  set.addGroup(logging);
  EXPECT_TRUE(set.hasGroup(DLLString("Logging")));
  EXPECT_EQ(set.groups(), std::vector<std::string>{"Logging"});

  // The Logging values were in the set before the group was added, and they go all the same:
  // removal goes by the name's prefix, not by what was written while the group was there.
  set.removeGroup(logging);
  EXPECT_FALSE(set.hasGroup(DLLString("Logging")));
  // The group's values leave with it; other groups' stay.
  EXPECT_EQ(set.values().count("Logging:LogData"), 0u);
  EXPECT_EQ(set.values().count("Logging:LogFormat"), 0u);
  EXPECT_EQ(std::get<double>(set.values().at("Alarms:Limit")), 7.0);
}

// A variable without the group, whose page saves with the group off: what
// the file stores under the group's name stays.
TEST(PropertySetTest, TakingOutAGroupTheSetDoesNotHoldKeepsItsValues) {
  PreviewCatalog catalog({});
  PreviewPropertySet set(TypeHandle{1}, {"Alarms"}, sampleValues());
  // Compare the test above: the same prefix matches two values here, but the set holds just
  // Alarms, so the removal must touch neither the values nor the group list.
  set.removeGroup(catalog.group(ZU_WIDE("Logging")));
  EXPECT_EQ(set.groups(), std::vector<std::string>{"Alarms"});
  EXPECT_EQ(set.values(), sampleValues());
}

TEST(PropertySetTest, GroupFromElsewhereIsRefused) {
  PreviewPropertySet set(TypeHandle{1}, {"Logging"}, {});
  // A null group is refused with an exception in both directions, and the refused removal must
  // leave the Logging group in place.
  EXPECT_THROW(set.addGroup(nullptr), std::invalid_argument);
  EXPECT_THROW(set.removeGroup(nullptr), std::invalid_argument);
  EXPECT_TRUE(set.hasGroup(DLLString("Logging")));
}

// The set starts with no groups and no values, so a write must create its entry and needs no group
// to be present first.
TEST(PropertySetTest, WritesStoreTypedValuesThatReadBack) {
  PreviewPropertySet set(TypeHandle{1}, {}, {});
  set.setBool(DLLString("Logging:LogEvents"), false);
  // NaN is a value like others here and must not be read back as missing. It differs even from
  // itself, hence the isnan check below instead of EXPECT_EQ.
  set.setDouble(DLLString("Logging:ValueRes"), std::nan(""));
  set.setString(DLLString("Logging:LogFormat"), DLLString("Text"));
  bool flag = true;
  double number = 0;
  DLLString text;
  set.getBool(DLLString("Logging:LogEvents"), &flag);
  set.getDouble(DLLString("Logging:ValueRes"), &number);
  set.getString(DLLString("Logging:LogFormat"), &text);
  EXPECT_FALSE(flag);
  EXPECT_TRUE(std::isnan(number));
  EXPECT_STREQ(text.c_str(), "Text");
}

struct KindCase {
  std::uint32_t handle;
  int kind;
  bool customOnly;
};

void PrintTo(const KindCase& row, std::ostream* out) { *out << "handle " << row.handle; }

class EnvironmentTest : public ::testing::TestWithParam<KindCase> {};

// Handles count from 1 in the order of the table: 1 is Float64 and 4 is FixedText. Both 0 and 5
// lie outside its four entries and must give kind 0 without raising the flag.
TEST_P(EnvironmentTest, ClassifiesByTheTableAndOnlyEverRaisesCustomOnly) {
  const DataTypeTable types({DataTypeInfo{"Float64", 1, false}, DataTypeInfo{"String", 11, false},
                             DataTypeInfo{"Structure", 20, false},
                             DataTypeInfo{"FixedText", 11, true}});
  PreviewEnvironment environment(types, false);
  const KindCase& row = GetParam();
  // No row expects -99, so a call that leaves the kind unwritten fails, even for the rows that
  // expect 0.
  int kind = -99;
  bool customOnly = false;
  environment.dataTypeKind(TypeHandle{row.handle}, &kind, &customOnly, 0);
  EXPECT_EQ(kind, row.kind);
  EXPECT_EQ(customOnly, row.customOnly);
  // A flag the caller raised stays raised.
  bool raised = true;
  // For handle 1, whose type is not custom-only, a plain assignment would turn the flag to false
  // here; the call may set it but not clear it.
  environment.dataTypeKind(TypeHandle{row.handle}, &kind, &raised, 0);
  EXPECT_TRUE(raised);
}

INSTANTIATE_TEST_SUITE_P(Types, EnvironmentTest,
                         ::testing::Values(KindCase{1, 1, false}, KindCase{2, 11, false},
                                           KindCase{3, 20, false}, KindCase{4, 11, true},
                                           KindCase{0, 0, false},   // no type
                                           KindCase{5, 0, false}),  // past the table
                         [](const ::testing::TestParamInfo<KindCase>& info) {
                           return "Handle" + std::to_string(info.param.handle);
                         });

// A plain TEST can share the suite name because the parameterized tests are registered under the
// prefix "Types/".
TEST(EnvironmentTest, ManagerToolContextIsTheSwitchGiven) {
  const DataTypeTable types;
  EXPECT_TRUE(PreviewEnvironment(types, true).inManagerTool());
  EXPECT_FALSE(PreviewEnvironment(types, false).inManagerTool());
}

TEST(CatalogTest, LoggingGroupHoldsTheFormatEnumerationInOrder) {
  // The part before the colon decides the group, so these two entries give a Logging and an Alarms
  // group.
  PreviewCatalog catalog(
      {{"Logging:LogFormat", {"Text", "Binär", "Hex"}}, {"Alarms:Priority", {"Low", "High"}}});
  zu::variable::PropertyGroup* logging = catalog.group(ZU_WIDE("Logging"));
  ASSERT_NE(logging, nullptr);
  // The cast gives null both for a missing property and for one that is not an enumeration, so the
  // assertion below covers both.
  auto* format = dynamic_cast<zu::variable::VariablePropertyEnum*>(
      logging->property(ZU_WIDE("Logging:LogFormat")));
  ASSERT_NE(format, nullptr);
  const auto* values = format->values();
  ASSERT_EQ(values->size(), 3u);
  // The text is read as UTF-16 units: the "ä", two bytes in UTF-8, must come out as a single unit.
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(values->begin[1].c_str())), u"Binär");
  // A group answers for its own properties alone; Alarms:Priority exists in the catalog but not
  // under Logging.
  EXPECT_EQ(logging->property(ZU_WIDE("Alarms:Priority")), nullptr);
  EXPECT_NE(catalog.group(ZU_WIDE("Alarms")), nullptr);
  EXPECT_EQ(catalog.group(ZU_WIDE("logging")), nullptr);
}

// Logging is there even for an empty catalog, which the property set tests above rely on when they
// ask such a catalog for it.
TEST(CatalogTest, LoggingGroupExistsWithoutEnumerations) {
  PreviewCatalog catalog({});
  zu::variable::PropertyGroup* logging = catalog.group(ZU_WIDE("Logging"));
  ASSERT_NE(logging, nullptr);
  EXPECT_EQ(logging->property(ZU_WIDE("Logging:LogFormat")), nullptr);
}

// Remembers what it was told, in a shared order.
class RecordingListener : public zu::variable::dialog::EventListener {
 public:
  // The vector is held by reference so that several listeners append to one list; it must outlive
  // them.
  RecordingListener(std::vector<std::string>& heard, std::string name)
      : heard(heard), name(std::move(name)) {}
  void handleEvent(zu::variable::dialog::DialogEvent* event) override {
    // One line per event holds listener, kind and whether a set came along, for example "first 1
    // set".
    heard.push_back(name + " " + std::to_string(event->kind()) + " " +
                    (*event->propertySet() != nullptr ? "set" : "none"));
  }

 private:
  std::vector<std::string>& heard;
  std::string name;
};

TEST(EventSourceTest, DeliversToListenersInOrderUntilTheyAreDropped) {
  zu::preview::PreviewEventSource source;
  std::vector<std::string> heard;
  RecordingListener first(heard, "first");
  RecordingListener second(heard, "second");
  source.addListener(&first);
  source.addListener(&second);
  PreviewPropertySet set(TypeHandle{1}, {}, {});
  zu::preview::PreviewEvent event(zu::preview::PreviewEvent::kDataTypeChanged, &set);

  source.deliver(&event);
  EXPECT_EQ(heard, (std::vector<std::string>{"first 1 set", "second 1 set"}));

  // The second delivery must reach nobody, so the list stays at the two entries of the first.
  source.dropListeners();
  source.deliver(&event);
  EXPECT_EQ(heard.size(), 2u);
  EXPECT_EQ(source.listenerCount(), 0u);
}

TEST(HelpViewerTest, RecordsEachRequestAndAnswersShown) {
  zu::preview::HelpViewer help;
  QStringList announced;
  // A lambda connected without a context object is called directly by the emitting thread, so the
  // list is filled when show() returns and no event loop is needed.
  QObject::connect(
      &help, &zu::preview::HelpViewer::shown,
      [&](const QString& topic, const QString& file) { announced << topic + "@" + file; });
  EXPECT_EQ(help.show("logging_page.html", "quillon.chm"), 0);
  EXPECT_EQ(help.show("logging_page.html", "bramblet.chm"), 0);
  ASSERT_EQ(help.requests().size(), 2u);
  // The same topic asked for twice is kept as two requests in call order, told apart here by the
  // help file.
  EXPECT_EQ(help.requests()[1].helpFile, "bramblet.chm");
  EXPECT_EQ(announced,
            (QStringList{"logging_page.html@quillon.chm", "logging_page.html@bramblet.chm"}));
}

}  // namespace
