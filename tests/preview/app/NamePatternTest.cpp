// What a text typed into the filter lets through. Tag names are not paths: a
// * stands for any characters of the name, a / and a . among them.
#include <gtest/gtest.h>

#include <ostream>

#include "preview/app/NamePattern.h"

namespace {

using zu::preview::NamePattern;

struct MatchCase {
  const char* typed;
  const char* name;
  bool matches;
};

void PrintTo(const MatchCase& row, std::ostream* out) {
  *out << '"' << row.typed << "\" on \"" << row.name << '"';
}

class NamePatternTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(NamePatternTest, MatchesTheWholeNameAsTyped) {
  const QString name = QString::fromUtf8(GetParam().name);
  EXPECT_EQ(NamePattern(QString::fromUtf8(GetParam().typed)).matches(name.toCaseFolded()),
            GetParam().matches);
}

INSTANTIATE_TEST_SUITE_P(
    Wildcards, NamePatternTest,
    ::testing::Values(
        // A star across the parts of a name.
        MatchCase{"Site*", "Site/North/Pump01.Speed", true},
        MatchCase{"Site*Speed", "Site/North/Pump01.Speed", true},
        MatchCase{"*Speed", "Site/North/Pump01.Speed", true},
        MatchCase{"site/*/*", "Site/North/Pump01.Speed", true},
        MatchCase{"*/Pump??.*", "Site/North/Pump01.Speed", true},
        MatchCase{"Site?North*", "Site/North/Pump01.Speed", true},
        MatchCase{"*North", "Site/North/Pump01.Speed", false},
        MatchCase{"Site*Level", "Site/North/Pump01.Speed", false},
        // The whole name, every other character as itself.
        MatchCase{"Tank.*", "Tank.Level", true}, MatchCase{"Tank.*", "TankXLevel", false},
        MatchCase{"????.Level", "Tank.Level", true}, MatchCase{"???.Level", "Tank.Level", false},
        MatchCase{"*co", "Batch.Comment", false}, MatchCase{"*co*", "Batch.Comment", true},
        MatchCase{"Tank(1)*", "Tank(1).Level", true}, MatchCase{"Tank+*", "Tankk.Level", false},
        MatchCase{"*\\*", "Dir\\Tag", true}, MatchCase{"*\\Tag", "Dir\\Tag", true},
        MatchCase{"*$", "Tag$", true}, MatchCase{"^*", "Tag", false},
        // Sets of characters, and a [ that opens none.
        MatchCase{"[ST]*", "Site/North", true}, MatchCase{"[!ST]*", "Site/North", false},
        MatchCase{"[a-c]*", "Batch.Comment", true}, MatchCase{"[]x]*", "]x", true},
        MatchCase{"*[/]North*", "Site/North/Pump01", true}, MatchCase{"[!]]*", "]x", false},
        MatchCase{"Tank[", "Tank[", true}, MatchCase{"Tank[", "Tank", false},
        // Without regard to case, beyond ASCII too.
        MatchCase{"KESSEL.F*", "Kessel.Füllstand", true},
        MatchCase{"*FÜLL*", "Kessel.Füllstand", true}));

}  // namespace
