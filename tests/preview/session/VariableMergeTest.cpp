// One variable's changes carried onto another's version of it, setting by
// setting: what only one side changed is taken from it, what both changed
// alike is no conflict, and what both changed otherwise is named.
#include <gtest/gtest.h>

#include <limits>
#include <ostream>

#include "preview/text/VariableMerge.h"

namespace {

using zu::preview::PropertyValues;
using zu::preview::VariableMerge;
using zu::preview::VariableRecord;

// The defaults give both sides the same data type and groups as the base, so a row that passes
// only properties tests the merge of properties alone. Rows about the data type or groups pass
// them explicitly.
VariableRecord variable(PropertyValues properties, QString type = QStringLiteral("Float64"),
                        QStringList groups = {QStringLiteral("Logging")}) {
  // The name is the same in each record built here, so no row has the two sides disagree on it.
  return {QStringLiteral("Tank.Level"), std::move(type), std::move(groups), std::move(properties)};
}

// The common ancestor: a side has changed a setting only where it differs from this record, so
// altering a value here shifts what the rows below mean.
const VariableRecord kBase =
    variable({{"Logging:Deadband", 0.05}, {"Logging:LogData", true}, {"Other:Note", "n"}});

// One three-way merge against kBase, with the result expected of it.
struct MergeCase {
  const char* label;
  VariableRecord mine;
  VariableRecord theirs;
  // Where both sides changed a setting differently, this holds my value: 0.1 against their 0.2
  // over a base of 0.05 gives 0.1.
  VariableRecord merged;
  // Compared as a list, so order counts: "data type" comes before "groups". Properties appear
  // under their full key.
  QStringList conflicts;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MergeCase. A failing row is then shown by its label.
void PrintTo(const MergeCase& row, std::ostream* out) { *out << row.label; }

class VariableMergeTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(VariableMergeTest, TakesEachSettingFromTheSideThatChangedIt) {
  // The order is base, mine, theirs. Swapping the last two would turn the conflict rows round, as
  // the merge keeps the second argument's value there.
  const VariableMerge merge = VariableMerge::of(kBase, GetParam().mine, GetParam().theirs);
  // Both checks are EXPECT, so a wrong merged record still lets the conflicts be reported.
  EXPECT_TRUE(merge.merged.sameAs(GetParam().merged));
  EXPECT_EQ(merge.conflicts, GetParam().conflicts);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VariableMergeTest,
    ::testing::Values(
        MergeCase{
            "OnlyMine",
            variable({{"Logging:Deadband", 0.1}, {"Logging:LogData", true}, {"Other:Note", "n"}}),
            kBase,
            variable({{"Logging:Deadband", 0.1}, {"Logging:LogData", true}, {"Other:Note", "n"}}),
            {}},
        MergeCase{
            "OnlyTheirs",
            kBase,
            variable({{"Logging:Deadband", 0.05}, {"Logging:LogData", false}, {"Other:Note", "n"}}),
            variable({{"Logging:Deadband", 0.05}, {"Logging:LogData", false}, {"Other:Note", "n"}}),
            {}},
        MergeCase{
            "EachAnother",
            variable({{"Logging:Deadband", 0.1}, {"Logging:LogData", true}, {"Other:Note", "n"}}),
            variable({{"Logging:Deadband", 0.05}, {"Logging:LogData", false}, {"Other:Note", "n"}}),
            variable({{"Logging:Deadband", 0.1}, {"Logging:LogData", false}, {"Other:Note", "n"}}),
            {}},
        MergeCase{
            "BothAlike",
            variable({{"Logging:Deadband", 0.1}, {"Logging:LogData", true}, {"Other:Note", "n"}}),
            variable({{"Logging:Deadband", 0.1}, {"Logging:LogData", true}, {"Other:Note", "n"}}),
            variable({{"Logging:Deadband", 0.1}, {"Logging:LogData", true}, {"Other:Note", "n"}}),
            {}},
        MergeCase{
            "BothOtherwiseKeepsMine",
            variable({{"Logging:Deadband", 0.1}, {"Logging:LogData", true}, {"Other:Note", "n"}}),
            variable({{"Logging:Deadband", 0.2}, {"Logging:LogData", true}, {"Other:Note", "n"}}),
            variable({{"Logging:Deadband", 0.1}, {"Logging:LogData", true}, {"Other:Note", "n"}}),
            {"Logging:Deadband"}},
        MergeCase{
            "MineRemovedTheirsChanged",
            variable({{"Logging:LogData", true}, {"Other:Note", "n"}}),
            variable({{"Logging:Deadband", 0.2}, {"Logging:LogData", true}, {"Other:Note", "n"}}),
            variable({{"Logging:LogData", true}, {"Other:Note", "n"}}),
            {"Logging:Deadband"}},
        MergeCase{"MineAddedTheirsRemovedAnother",
                  variable({{"Logging:Deadband", 0.05},
                            {"Logging:LogData", true},
                            {"Other:Note", "n"},
                            {"Logging:ValueRes", 0.5}}),
                  variable({{"Logging:Deadband", 0.05}, {"Logging:LogData", true}}),
                  variable({{"Logging:Deadband", 0.05},
                            {"Logging:LogData", true},
                            {"Logging:ValueRes", 0.5}}),
                  {}},
        MergeCase{"TheirsAddedOne",
                  kBase,
                  variable({{"Logging:Deadband", 0.05},
                            {"Logging:LogData", true},
                            {"Other:Note", "n"},
                            {"Alarms:Limit", 3.0}}),
                  variable({{"Logging:Deadband", 0.05},
                            {"Logging:LogData", true},
                            {"Other:Note", "n"},
                            {"Alarms:Limit", 3.0}}),
                  {}},
        MergeCase{"DataTypeAndGroupsBothOtherwise",
                  variable(kBase.properties, QStringLiteral("String"), {}),
                  variable(kBase.properties, QStringLiteral("Structure"), {"Logging", "Alarms"}),
                  variable(kBase.properties, QStringLiteral("String"), {}),
                  {"data type", "groups"}},
        MergeCase{"DataTypeMineGroupsTheirs",
                  variable(kBase.properties, QStringLiteral("String")),
                  variable(kBase.properties, QStringLiteral("Float64"), {"Logging", "Alarms"}),
                  variable(kBase.properties, QStringLiteral("String"), {"Logging", "Alarms"}),
                  {}}),
    [](const ::testing::TestParamInfo<MergeCase>& info) { return std::string(info.param.label); });

// A NaN written over a NaN changes nothing: their value stands.
TEST(VariableMergeNaNTest, ANaNOverANaNLeavesTheirValue) {
  // NaN is unequal even to itself, so a plain == would take my side as changed and report a
  // conflict with their 0.2.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const VariableRecord base = variable({{"Logging:Deadband", nan}});
  // The negated NaN differs in its sign bit, so comparing the bits would also see a change where
  // none is meant.
  const VariableMerge merge = VariableMerge::of(base, variable({{"Logging:Deadband", -nan}}),
                                                variable({{"Logging:Deadband", 0.2}}));
  EXPECT_TRUE(merge.merged.sameAs(variable({{"Logging:Deadband", 0.2}})));
  EXPECT_TRUE(merge.conflicts.isEmpty());
}

// Minus zero is another value than zero, as the file reads it back.
TEST(VariableMergeSignTest, MinusZeroAgainstZeroIsAConflict) {
  // The base is neither zero, so both sides count as having changed the value.
  const VariableRecord base = variable({{"Logging:Deadband", 0.05}});
  // 0.0 == -0.0 is true in C++, so a merge relying on == would find the two sides alike and name
  // no conflict.
  const VariableMerge merge = VariableMerge::of(base, variable({{"Logging:Deadband", 0.0}}),
                                                variable({{"Logging:Deadband", -0.0}}));
  // Only the conflict is checked here, not which zero the merged record holds.
  EXPECT_EQ(merge.conflicts, QStringList{"Logging:Deadband"});
}

}  // namespace
