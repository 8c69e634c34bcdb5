// Groups and properties are found by their whole names: a group whose name
// begins or ends another's is another group.
#include <gtest/gtest.h>

#include <string>

#include "preview/services/PreviewCatalog.h"
#include "preview/services/PreviewPropertySet.h"

namespace {

using zu::preview::PreviewCatalog;
using zu::preview::PreviewPropertySet;
using zu::tarn::DLLString;
using zu::variable::TypeHandle;

// Names chosen to collide with "Logging": one group begins with it, one ends with it, "Log" is its
// beginning, and "Alarms:Logging" has it as the property's name. Each call builds a fresh map, so
// a test can change its copy.
PreviewPropertySet::Values valuesOfSeveralGroups() {
  return {{"Logging:LogData", true}, {"Logging:Deadband", 0.5},       {"LoggingExtra:Rate", 2.0},
          {"OldLogging:Rate", 3.0},  {"Log:Level", std::string("4")}, {"Alarms:Logging", false}};
}

TEST(GroupNamesTest, TakingOutAGroupTakesOnlyTheValuesOfThatGroup) {
  PreviewCatalog catalog({{"LoggingExtra:Mode", {"A"}}, {"OldLogging:Mode", {"B"}}});
  PreviewPropertySet set(TypeHandle{1}, {"Log", "Logging", "LoggingExtra", "OldLogging"},
                         valuesOfSeveralGroups());
  set.removeGroup(catalog.group(ZU_WIDE("Logging")));

  // The remaining groups must keep their order. The parentheses keep the macro from splitting the
  // list at its commas.
  EXPECT_EQ(set.groups(), (std::vector<std::string>{"Log", "LoggingExtra", "OldLogging"}));
  // Of six values, the two of "Logging" go and four stay, among them that of "Alarms", which is
  // not in the set's list of groups.
  PreviewPropertySet::Values expected = valuesOfSeveralGroups();
  expected.erase("Logging:LogData");
  expected.erase("Logging:Deadband");
  EXPECT_EQ(set.values(), expected);
}

TEST(GroupNamesTest, CatalogFindsAGroupByItsWholeNameOnly) {
  PreviewCatalog catalog({{"Log:Format", {"Short"}}, {"Logging:LogFormat", {"Text"}}});
  zu::variable::PropertyGroup* logging = catalog.group(ZU_WIDE("Logging"));
  zu::variable::PropertyGroup* log = catalog.group(ZU_WIDE("Log"));
  ASSERT_NE(logging, nullptr);
  ASSERT_NE(log, nullptr);
  EXPECT_NE(log, logging);
  EXPECT_NE(log->property(ZU_WIDE("Log:Format")), nullptr);
  // "Logging:LogFormat" begins with "Log" too, but belongs to the other group.
  EXPECT_EQ(log->property(ZU_WIDE("Logging:LogFormat")), nullptr);
  EXPECT_EQ(catalog.group(ZU_WIDE("Lo")), nullptr);
  EXPECT_EQ(catalog.group(ZU_WIDE("LoggingExtra")), nullptr);
}

TEST(GroupNamesTest, GroupFindsAPropertyByItsWholeNameOnly) {
  PreviewCatalog catalog({{"Logging:LogFormat", {"Text"}}});
  zu::variable::PropertyGroup* logging = catalog.group(ZU_WIDE("Logging"));
  ASSERT_NE(logging, nullptr);
  EXPECT_NE(logging->property(ZU_WIDE("Logging:LogFormat")), nullptr);
  // Each of these three is a beginning of the stored name, the empty one trivially, so a
  // comparison by prefix would find the property.
  EXPECT_EQ(logging->property(ZU_WIDE("Logging:LogForm")), nullptr);
  EXPECT_EQ(logging->property(ZU_WIDE("Logging:")), nullptr);
  EXPECT_EQ(logging->property(ZU_WIDE("")), nullptr);
}

// A text value of the file may hold a zero: it is read whole, not cut there.
TEST(PropertySetTextTest, TextWithAZeroIsReadWhole) {
  // The length is given because the constructor without it would stop at the zero and keep 3 of
  // the 7 characters.
  const std::string stored("Bin\0ary", 7);
  PreviewPropertySet set(TypeHandle{11}, {}, {{"Logging:LogFormat", stored}});
  DLLString value;
  set.getString(DLLString("Logging:LogFormat"), &value);
  // Built from pointer and length for the same reason: from c_str() alone the copy would be "Bin".
  EXPECT_EQ(std::string(value.c_str(), value.length()), stored);
}

}  // namespace
