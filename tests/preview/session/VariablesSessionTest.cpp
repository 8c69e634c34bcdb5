// The session beneath the dialog and the runs without a window: the file held
// once as its text, each pending change kept as the edits of its variable's
// text, and a save that writes only those onto the file as it stands.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "preview/disk/PreviewError.h"
#include "preview/session/VariablesSession.h"
#include "tests/preview/support/TestSession.h"
#include "tests/preview/support/VariablesFixture.h"

namespace {

using zu::preview::PreviewError;
using zu::preview::VariableRecord;
using zu::preview::VariablesSession;
using zu::testing::module;
using zu::testing::sessionOn;
using zu::testing::sessionOver;
using zu::testing::VariablesFixture;
using zu::testing::writeFile;

class VariablesSessionTest : public ::testing::Test {
 protected:
  // The variable as stored, one property set anew.
  static VariableRecord with(const VariablesSession& session, int index, const char* property,
                             zu::preview::PropertyValue value) {
    VariableRecord variable = session.storedVariable(index);
    variable.properties[property] = std::move(value);
    return variable;
  }

  QByteArray replaced(QByteArray bytes, const char* was, const char* now) const {
    EXPECT_NE(bytes.indexOf(was), -1) << was;
    return bytes.replace(was, now);
  }

  VariablesFixture file;
};

// Only the changed values' bytes differ, and a second save after the first,
// of a variable after a changed one that grew, lands in its own place.
TEST_F(VariablesSessionTest, SavesWriteOnlyTheChangedValuesOneAfterAnother) {
  const auto session = sessionOn(file.path(), module());
  session->put(0, with(*session, 0, "Logging:Deadband", 0.125));
  ASSERT_EQ(session->save(), VariablesSession::Saved::ToFile);
  const QByteArray first =
      replaced(file.original(), R"("Logging:Deadband": 0.05)", R"("Logging:Deadband": 0.125)");
  EXPECT_EQ(file.current(), first);
  EXPECT_FALSE(session->anyPending());

  session->put(3, with(*session, 3, "Other:Note", "changed"));
  ASSERT_EQ(session->save(), VariablesSession::Saved::ToFile);
  EXPECT_EQ(file.current(),
            replaced(first, R"("Other:Note": "kept as it is")", R"("Other:Note": "changed")"));
  EXPECT_EQ(session->name(3), QStringLiteral("Station.Code"));
  EXPECT_TRUE(session->storedVariable(0).sameAs(with(*session, 0, "Logging:Deadband", 0.125)));
}

// A variable written as it is stored is no pending change; put again as
// stored, a pending one is forgotten, and the list is told both times.
TEST_F(VariablesSessionTest, APendingChangeIsKeptOnlyWhileItWritesSomething) {
  const auto session = sessionOn(file.path(), module());
  std::vector<int> told;
  session->watchPending([&told](int index) { told.push_back(index); });
  session->put(1, session->storedVariable(1));
  EXPECT_FALSE(session->isPending(1));
  session->put(1, with(*session, 1, "Logging:LogFormat", "Text"));
  EXPECT_TRUE(session->isPending(1));
  EXPECT_TRUE(session->writtenVariable(1).sameAs(with(*session, 1, "Logging:LogFormat", "Text")));
  session->put(1, session->storedVariable(1));
  EXPECT_FALSE(session->isPending(1));
  EXPECT_EQ(told, (std::vector<int>{1, 1}));
}

// A change its edits cannot write (no page renames a variable) is never
// committed: the save says so and the file stays as it is.
TEST_F(VariablesSessionTest, AChangeItsTextDoesNotHoldIsNeverWritten) {
  const auto session = sessionOn(file.path(), module());
  VariableRecord renamed = session->storedVariable(0);
  renamed.name = QStringLiteral("Tank.Renamed");
  session->put(0, renamed);
  EXPECT_TRUE(session->isPending(0));
  try {
    session->save();
    ADD_FAILURE() << "saved";
  } catch (const PreviewError& failure) {
    EXPECT_TRUE(failure.message().contains("does not read back"))
        << failure.message().toStdString();
  }
  EXPECT_EQ(file.current(), file.original());
  EXPECT_TRUE(session->isPending(0));
}

// Another writer that changes what the pages and the list stand on (the
// data types, the enumerations or the variables listed) cannot have the
// changes carried onto it: every save is refused until the file is opened
// again, and their file stays.
TEST_F(VariablesSessionTest, TheirNewListOfVariablesIsNeverWrittenOver) {
  const auto session = sessionOn(file.path(), module());
  session->put(0, with(*session, 0, "Logging:Deadband", 0.125));
  const QByteArray theirs =
      replaced(file.original(), R"("name": "Station.Code")", R"("name": "Station.Renamed")");
  ASSERT_TRUE(writeFile(file.path(), theirs));

  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_EQ(session->save(), VariablesSession::Saved::Refused);
    EXPECT_TRUE(session->refusal().contains("list of variables"))
        << session->refusal().toStdString();
    EXPECT_EQ(file.current(), theirs);
  }
  EXPECT_TRUE(session->isPending(0));
}

// Another writer's new data types or enumerations are as much ground under
// the pages as the list: refused as it is, every time, their file kept.
struct TheirGroundCase {
  const char* label;
  const char* was;
  const char* now;
};

void PrintTo(const TheirGroundCase& ground, std::ostream* out) { *out << ground.label; }

class TheirGroundTest : public VariablesSessionTest,
                        public ::testing::WithParamInterface<TheirGroundCase> {};

TEST_P(TheirGroundTest, IsNeverWrittenOver) {
  const auto session = sessionOn(file.path(), module());
  session->put(0, with(*session, 0, "Logging:Deadband", 0.125));
  const QByteArray theirs = replaced(file.original(), GetParam().was, GetParam().now);
  ASSERT_TRUE(writeFile(file.path(), theirs));

  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_EQ(session->save(), VariablesSession::Saved::Refused);
    EXPECT_TRUE(session->refusal().contains("data types, enumerations or list of variables"))
        << session->refusal().toStdString();
    EXPECT_EQ(file.current(), theirs);
  }
  EXPECT_TRUE(session->isPending(0));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TheirGroundTest,
    ::testing::Values(
        TheirGroundCase{"DataTypeAdded", R"({"name": "Float64", "kind": 1},)",
                        R"({"name": "Float64", "kind": 1}, {"name": "Int32", "kind": 2},)"},
        TheirGroundCase{"EnumerationGrown", R"("Hexadecimal"])", R"("Hexadecimal", "Csv"])"}),
    [](const ::testing::TestParamInfo<TheirGroundCase>& info) {
      return std::string(info.param.label);
    });

// With no file to write to, a save takes the changes as the stored
// variables all the same: nothing stays pending, and the list is told.
TEST_F(VariablesSessionTest, ASaveToNoFileTakesTheChangesAsStored) {
  const auto session = sessionOver(file.original(), module());
  std::vector<int> told;
  session->watchPending([&told](int index) { told.push_back(index); });
  const VariableRecord changed = with(*session, 0, "Logging:Deadband", 0.125);
  session->put(0, changed);
  ASSERT_TRUE(session->isPending(0));

  EXPECT_EQ(session->save(), VariablesSession::Saved::InMemory);
  EXPECT_FALSE(session->anyPending());
  EXPECT_TRUE(session->storedVariable(0).sameAs(changed));
  EXPECT_EQ(session->textToWrite(), replaced(file.original(), R"("Logging:Deadband": 0.05)",
                                             R"("Logging:Deadband": 0.125)"));
  EXPECT_EQ(told, (std::vector<int>{0, 0}));
  EXPECT_EQ(file.current(), file.original());
}

// Their version holds a change already: carried onto it, the change is no
// longer pending, and the list is told so; the other stays pending.
TEST_F(VariablesSessionTest, AChangeTheirVersionHoldsIsNoLongerPending) {
  const auto session = sessionOn(file.path(), module());
  std::vector<int> told;
  session->watchPending([&told](int index) { told.push_back(index); });
  session->put(0, with(*session, 0, "Logging:Deadband", 0.125));
  session->put(1, with(*session, 1, "Logging:LogFormat", "Text"));
  ASSERT_TRUE(writeFile(file.path(), replaced(file.original(), R"("Logging:Deadband": 0.05)",
                                              R"("Logging:Deadband": 0.125)")));

  EXPECT_EQ(session->save(), VariablesSession::Saved::Refused);
  EXPECT_FALSE(session->isPending(0));
  EXPECT_TRUE(session->isPending(1));
  EXPECT_EQ(told, (std::vector<int>{0, 1, 0}));
}

// Carried onto their version, a change the page made on load is still the
// page's, and the user's own is still the user's.
TEST_F(VariablesSessionTest, CarriedChangesKeepWhoMadeThem) {
  const auto session = sessionOn(file.path(), module());
  const VariableRecord atLoad = with(*session, 0, "Logging:ValueRes", 0.5);
  VariableRecord written = atLoad;
  written.properties["Logging:Deadband"] = 0.125;
  session->put(0, written, std::make_shared<const VariableRecord>(atLoad));
  ASSERT_TRUE(writeFile(file.path(), replaced(file.original(), R"("Logging:LogFormat": "Binary")",
                                              R"("Logging:LogFormat": "Text")")));

  ASSERT_EQ(session->save(), VariablesSession::Saved::Refused);
  ASSERT_TRUE(session->isPending(0));
  std::map<QString, bool> byPage;
  for (const zu::preview::PropertyChange& change : session->pending(0)->changes) {
    byPage[change.subject] = change.byPage;
  }
  EXPECT_EQ(byPage,
            (std::map<QString, bool>{{"Logging:ValueRes", true}, {"Logging:Deadband", false}}));
  EXPECT_TRUE(session->byUser(0));
}

// The output is the variables file where it names the same file, whatever
// its spelling; a copy is another file.
TEST_F(VariablesSessionTest, TheOutputIsTheVariablesFileByIdentity) {
  const QString link = QDir(file.folder()).filePath("link.json");
  ASSERT_TRUE(QFile::link(file.path(), link));
  const QString copy = QDir(file.folder()).filePath("copy.json");
  ASSERT_TRUE(QFile::copy(file.path(), copy));

  EXPECT_TRUE(sessionOn(file.path(), module(), false, link)->savesInPlace());
  EXPECT_TRUE(
      sessionOn(file.path(), module(), false, file.folder() + "/./variables.json")->savesInPlace());
  EXPECT_FALSE(sessionOn(file.path(), module(), false, copy)->savesInPlace());
}

// Saving to another file that someone changes meanwhile: refused once, as
// before, then written over knowingly; the variables file never changes.
TEST_F(VariablesSessionTest, AnotherOutputChangedMeanwhileIsWrittenOverBySecondSave) {
  const QString other = QDir(file.folder()).filePath("other.json");
  ASSERT_TRUE(writeFile(other, "{}"));
  const auto session = sessionOn(file.path(), module(), false, other);
  session->put(0, with(*session, 0, "Logging:Deadband", 0.125));
  ASSERT_TRUE(writeFile(other, "[]"));

  EXPECT_EQ(session->save(), VariablesSession::Saved::Refused);
  EXPECT_TRUE(session->refusal().contains("writes over it")) << session->refusal().toStdString();
  EXPECT_EQ(session->save(), VariablesSession::Saved::ToFile);
  QFile written(other);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll(), replaced(file.original(), R"("Logging:Deadband": 0.05)",
                                        R"("Logging:Deadband": 0.125)"));
  EXPECT_EQ(file.current(), file.original());
}

}  // namespace
