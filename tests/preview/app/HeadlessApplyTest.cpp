// The run without a window, in the test's own process with the real module:
// what it keeps of the variables it saves.
#include <gtest/gtest.h>

#include "preview/app/HeadlessApply.h"
#include "preview/module/PageModule.h"
#include "tests/preview/support/TestSession.h"

namespace {

using zu::preview::HeadlessApply;
using zu::preview::PageModule;

// Only the variables whose page writes something are pending, each as the
// edits of its own text: the others' bytes are written as they stand, and the
// groups a page keeps keep their spelling and order.
TEST(HeadlessApplyTest, OnlyTheVariablesAPageChangesArePendingAndTheRestKeepTheirBytes) {
  const QByteArray text = R"({
    "dataTypes": [{"name": "Float64", "kind": 1}],
    "variables": [
      {"name": "A", "dataType": "Float64", "groups": ["Alarms", "Logging"]},
      {"name": "B", "dataType": "Float64", "groups": ["Alarms", "Logging"],
       "properties": {"Logging:LogData": true, "Logging:LogEvents": true,
                      "Logging:ValueRes": 0.1, "Logging:Deadband": 0.05}},
      {"name": "C", "dataType": "Float64", "groups": [ "Alarms" ]}
    ]
  })";
  const PageModule module(QStringLiteral(LOGGING_MODULE_PATH));
  const auto session = zu::testing::sessionOver(text, module);

  const QStringList changes = HeadlessApply::run(*session);

  EXPECT_TRUE(session->isPending(0));
  EXPECT_FALSE(session->isPending(1)) << changes.join('\n').toStdString();
  EXPECT_FALSE(session->isPending(2)) << changes.join('\n').toStdString();
  EXPECT_EQ(session->writtenVariable(0).groups, (QStringList{"Alarms", "Logging"}));
  const QByteArray written = session->textToWrite();
  const qsizetype b = text.indexOf(R"({"name": "B")");
  EXPECT_EQ(written.mid(written.indexOf(R"({"name": "B")")), text.mid(b));
  EXPECT_TRUE(written.startsWith(text.left(text.indexOf(R"({"name": "A")"))));
}

}  // namespace
