// help: the topic and help file asked for, and what the host's answer means.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/page/BuiltPageTest.h"

namespace {

using zu::testing::BuiltPageTest;
using zu::testing::PageHarness;

// helpFile follows from inManagerTool alone, while shown follows from the host's answer alone: 0
// means shown, and both 1 and -1 must make help return false.
struct HelpCase {
  bool inManagerTool;
  int showHelpResult;
  const char* helpFile;
  bool shown;
};

void PrintTo(const HelpCase& row, std::ostream* out) {
  *out << (row.inManagerTool ? "manager tool" : "dialog") << ", host answers "
       << row.showHelpResult;
}

using HelpTest = BuiltPageTest<HelpCase>;

TEST_P(HelpTest, AsksForTheTopicFromTheContextsHelpFile) {
  const HelpCase& help = GetParam();
  harness.host.environment().setInManagerTool(help.inManagerTool);
  harness.host.dialogHost.setShowHelpResult(help.showHelpResult);
  EXPECT_EQ(harness.page().help(), help.shown);
  // Comparing the whole log fixes the order as well: the environment is fetched and questioned
  // before showHelp, because its answer picks the help file.
  const std::vector<std::string> expected = {
      "host.environment", "env.inManagerTool",
      std::string("host.showHelp logging_page.html ") + help.helpFile};
  EXPECT_EQ(harness.host.log.calls(), expected);
}

INSTANTIATE_TEST_SUITE_P(Contexts, HelpTest,
                         ::testing::Values(HelpCase{true, 0, "bramblet.chm", true},
                                           HelpCase{false, 0, "quillon.chm", true},
                                           HelpCase{true, 1, "bramblet.chm", false},
                                           HelpCase{false, 1, "quillon.chm", false},
                                           HelpCase{true, -1, "bramblet.chm", false},
                                           HelpCase{false, -1, "quillon.chm", false}));

TEST(HelpContextTest, ContextIsAskedAnewOnEveryCall) {
  PageHarness harness;
  harness.build();
  harness.host.environment().setInManagerTool(true);
  harness.page().help();
  harness.host.environment().setInManagerTool(false);
  harness.page().help();
  const std::vector<std::string> expected = {"showHelp logging_page.html bramblet.chm",
                                             "showHelp logging_page.html quillon.chm"};
  std::vector<std::string> shown;
  // callsTo gives the calls on one object without the object's prefix. Fetching the environment is
  // also a call on the host, so the showHelp entries have to be picked out.
  for (const std::string& call : harness.host.log.callsTo("host")) {
    if (call.rfind("showHelp", 0) == 0) {
      shown.push_back(call);
    }
  }
  EXPECT_EQ(shown, expected);
  // Two calls of help make two questions. A page that kept the first answer would leave one entry
  // here and name bramblet.chm twice above.
  EXPECT_EQ(harness.host.log.callsTo("env").size(), 2u);
}

}  // namespace
