// The run without a window, in the test's own process with the real module:
// what it keeps of the variables it saves.
#include <gtest/gtest.h>

#include "preview/app/HeadlessApply.h"
#include "tests/preview/support/VariablesFile.h"
#include "preview/module/PageModule.h"

namespace {

using zu::preview::HeadlessApply;
using zu::preview::PageModule;
using zu::preview::VariablesDocument;
using zu::preview::VariablesFile;

// Groups the page leaves as they were keep the spelling the variables share,
// not a new text for each variable; a group the page adds is there too.
TEST(HeadlessApplyTest, GroupsThePageKeepsStayHeldOnceForAllTheVariables) {
  VariablesDocument document = VariablesFile::parse(R"({
    "dataTypes": [{"name": "Float64", "kind": 1}],
    "variables": [
      {"name": "A", "dataType": "Float64", "groups": ["Alarms", "Logging"]},
      {"name": "B", "dataType": "Float64", "groups": ["Alarms", "Logging"]},
      {"name": "C", "dataType": "Float64", "groups": ["Alarms"]}
    ]
  })",
                                                    "headless.json");
  const QString alarms = document.variables[0].groups[0];
  const PageModule module(QStringLiteral(LOGGING_MODULE_PATH));

  HeadlessApply::run(module, document, false);

  for (const auto& variable : document.variables) {
    ASSERT_FALSE(variable.groups.isEmpty()) << variable.name.toStdString();
    EXPECT_EQ(variable.groups[0], alarms) << variable.name.toStdString();
    EXPECT_TRUE(variable.groups[0].isSharedWith(alarms)) << variable.name.toStdString();
  }
  EXPECT_EQ(document.variables[0].groups, (QStringList{"Alarms", "Logging"}));
  EXPECT_TRUE(document.variables[0].groups[1].isSharedWith(document.variables[1].groups[1]));
}

}  // namespace
