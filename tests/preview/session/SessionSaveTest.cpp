// The session's save of a whole variables file: which file it leaves alone,
// the check of the text made before it is committed, and the size a read can
// take again.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <ostream>

#include "preview/disk/FileAccess.h"
#include "preview/disk/PreviewError.h"
#include "preview/session/VariablesSession.h"
#include "tests/preview/support/TestSession.h"
#include "tests/preview/support/VariablesFile.h"
#include "tests/preview/support/VariablesFixture.h"

namespace {

using zu::preview::FileAccess;
using zu::preview::PreviewError;
using zu::preview::VariableRecord;
using zu::preview::VariablesSession;
using zu::testing::editedDocument;
using zu::testing::module;
using zu::testing::sessionOn;
using zu::testing::statusOf;
using zu::testing::VariablesDocument;
using zu::testing::VariablesFile;
using zu::testing::VariablesFixture;
using zu::testing::writeFile;

QByteArray bytesOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sets the file's modification time a day back, so that a write, however
// soon, moves it.
void setADayBack(const QString& path) {
  struct stat status = statusOf(path);
  status.st_mtim.tv_sec -= 24 * 60 * 60;
  const timespec times[2] = {{0, UTIME_OMIT}, status.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

bool sameTime(const timespec& one, const timespec& other) {
  return one.tv_sec == other.tv_sec && one.tv_nsec == other.tv_nsec;
}

// The fixture's variables, with the numeric one's resolution changed.
VariableRecord changedLevel(const VariablesSession& session) {
  VariableRecord level = session.storedVariable(0);
  level.properties["Logging:ValueRes"] = 0.5;
  return level;
}

// Each variable put as the edited document holds it, as a run without a
// window saves every variable in turn, writes the document's own text.
TEST(SessionSaveTest, EveryVariablePutInTurnWritesWhatTheDocumentWrites) {
  VariablesFixture file;
  const VariablesDocument meant = editedDocument(file);
  const auto session = sessionOn(file.path(), module());
  for (int index = 0; index < session->count(); ++index) {
    session->put(index, meant.variables[static_cast<std::size_t>(index)]);
  }
  EXPECT_EQ(session->pendingCount(), 1U);
  EXPECT_EQ(session->save(), VariablesSession::Saved::ToFile);
  EXPECT_EQ(file.current(), VariablesFile::toJson(meant));
  EXPECT_NE(file.current(), file.original());
  EXPECT_FALSE(session->anyPending());
}

// A variable put back as the file holds it is no longer pending: the save
// then writes nothing, and leaves the file as it is, bytes and time.
TEST(SessionSaveTest, VariablePutBackAsReadLeavesTheFileAlone) {
  VariablesFixture file;
  setADayBack(file.path());
  const struct stat before = statusOf(file.path());
  const auto session = sessionOn(file.path(), module());
  session->put(0, changedLevel(*session));
  ASSERT_TRUE(session->isPending(0));
  ASSERT_NE(session->textToWrite(), file.original());
  session->put(0, session->storedVariable(0));
  EXPECT_FALSE(session->isPending(0));
  EXPECT_EQ(session->textToWrite(), file.original());

  EXPECT_EQ(session->save(), VariablesSession::Saved::ToFile);
  EXPECT_EQ(file.current(), file.original());
  EXPECT_TRUE(sameTime(statusOf(file.path()).st_mtim, before.st_mtim)) << "the file was written";
}

// The output named otherwise than the file read, through a link, is the
// file itself: seen as read, and left alone where nothing is pending.
TEST(SessionSaveTest, FileItselfThroughALinkIsSavedInPlace) {
  VariablesFixture file;
  const QString link = file.folder() + QStringLiteral("/link.json");
  ASSERT_TRUE(QFile::link(file.path(), link));
  setADayBack(file.path());
  const struct stat before = statusOf(file.path());
  const auto session = sessionOn(file.path(), module(), false, link);
  EXPECT_TRUE(session->savesInPlace());

  EXPECT_EQ(session->save(), VariablesSession::Saved::ToFile);
  EXPECT_TRUE(sameTime(statusOf(file.path()).st_mtim, before.st_mtim)) << "the file was written";

  session->put(0, changedLevel(*session));
  EXPECT_EQ(session->save(), VariablesSession::Saved::ToFile);
  EXPECT_EQ(file.current(), VariablesFile::toJson(editedDocument(file)));
  EXPECT_EQ(QFile::symLinkTarget(link), file.path()) << "the link was replaced";
}

// What the output, another file than the one read, holds before the save,
// and whether the save writes it.
struct HeldCase {
  const char* label;
  std::function<QByteArray(const VariablesFixture& file, const QByteArray& made)> output;
  bool written;
};

void PrintTo(const HeldCase& held, std::ostream* out) { *out << held.label; }

class HeldSettingsTest : public ::testing::TestWithParam<HeldCase> {};

VariablesDocument withoutSource(VariablesDocument document) {
  document.source.clear();
  return document;
}

TEST_P(HeldSettingsTest, WrittenUnlessTheOutputHoldsTheSettingsAlready) {
  VariablesFixture file;
  const QString output = file.folder() + QStringLiteral("/output.json");
  const QByteArray made = VariablesFile::toJson(editedDocument(file));
  const QByteArray held = GetParam().output(file, made);
  ASSERT_TRUE(writeFile(output, held));
  setADayBack(output);
  const struct stat before = statusOf(output);
  const auto session = sessionOn(file.path(), module(), false, output);
  ASSERT_FALSE(session->savesInPlace());
  session->put(0, changedLevel(*session));
  ASSERT_EQ(session->textToWrite(), made);

  EXPECT_EQ(session->save(), VariablesSession::Saved::ToFile);

  EXPECT_EQ(bytesOf(output), GetParam().written ? made : held);
  EXPECT_EQ(sameTime(statusOf(output).st_mtim, before.st_mtim), !GetParam().written);
  EXPECT_EQ(file.current(), file.original()) << "the file read was written";
  EXPECT_FALSE(session->anyPending());
}

INSTANTIATE_TEST_SUITE_P(
    Files, HeldSettingsTest,
    ::testing::Values(
        HeldCase{"TheTextMade",
                 [](const VariablesFixture&, const QByteArray& made) { return made; }, false},
        HeldCase{"TheSettingsInAnotherLayout",
                 [](const VariablesFixture& file, const QByteArray&) {
                   return VariablesFile::toJson(withoutSource(editedDocument(file)));
                 },
                 false},
        HeldCase{"TheFileAsItWasRead",
                 [](const VariablesFixture& file, const QByteArray&) { return file.original(); },
                 true},
        HeldCase{"OtherSettingsInAnotherLayout",
                 [](const VariablesFixture& file, const QByteArray&) {
                   return VariablesFile::toJson(
                       withoutSource(VariablesFile::parse(file.original(), file.path())));
                 },
                 true}),
    [](const ::testing::TestParamInfo<HeldCase>& info) { return std::string(info.param.label); });

// Changes the text of a variable cannot hold, which no page makes: its new
// text reads otherwise than meant.
struct UnwritableCase {
  const char* label;
  std::function<void(VariableRecord&)> change;
};

void PrintTo(const UnwritableCase& unwritable, std::ostream* out) { *out << unwritable.label; }

class CheckBeforeCommitTest : public ::testing::TestWithParam<UnwritableCase> {};

TEST_P(CheckBeforeCommitTest, RefusedWithExitOneAndTheFileAndTheChangesKept) {
  VariablesFixture file;
  const auto session = sessionOn(file.path(), module());
  VariableRecord unwritable = session->storedVariable(1);
  GetParam().change(unwritable);
  session->put(0, changedLevel(*session));
  session->put(1, unwritable);
  ASSERT_TRUE(session->isPending(1));
  EXPECT_FALSE(session->pending(1)->readsBack);
  EXPECT_TRUE(session->pending(0)->readsBack);
  try {
    session->save();
    FAIL() << "saved";
  } catch (const PreviewError& failure) {
    EXPECT_EQ(failure.exitStatus(), PreviewError::kFileStatus);
    EXPECT_EQ(failure.message(), file.path() +
                                     ": cannot write: the text made does not read back as "
                                     "the settings to save; nothing written");
  }
  EXPECT_EQ(file.current(), file.original());
  EXPECT_EQ(session->pendingCount(), 2U);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, CheckBeforeCommitTest,
    ::testing::Values(
        UnwritableCase{"Renamed", [](VariableRecord& variable) { variable.name += "2"; }},
        UnwritableCase{"GroupNamedTwice",
                       [](VariableRecord& variable) {
                         variable.groups << "Alarms"
                                         << "Alarms";
                       }},
        UnwritableCase{"EmptyGroup", [](VariableRecord& variable) { variable.groups << ""; }}),
    [](const ::testing::TestParamInfo<UnwritableCase>& info) {
      return std::string(info.param.label);
    });

// A save that makes the file grow past the limit a read takes would leave a
// file the preview cannot read again.
struct GrowthCase {
  const char* label;
  qint64 pastTheLimit;  // bytes the saved text would hold beyond the limit
};

void PrintTo(const GrowthCase& growth, std::ostream* out) { *out << growth.label; }

class GrowthTest : public ::testing::TestWithParam<GrowthCase> {
 protected:
  QTemporaryDir folder;
};

TEST_P(GrowthTest, TextThePreviewCouldNotReadBackIsNeverWritten) {
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath("v.json");
  const QByteArray variables = VariablesFixture().original();
  const QByteArray grown =
      QByteArray(variables).replace("\"Logging:ValueRes\": 0.1", "\"Logging:ValueRes\": 0.125");
  const qint64 growth = grown.size() - variables.size();
  const auto padding = static_cast<qsizetype>(FileAccess::kSizeLimit - variables.size() - growth +
                                              GetParam().pastTheLimit);
  ASSERT_TRUE(writeFile(path, variables + QByteArray(padding, ' ')));
  // Two texts of the limit's size at most at any time: the session's, and the
  // one its save makes or the file's and the one it is compared with.
  auto session = sessionOn(path, module());
  VariableRecord level = session->storedVariable(0);
  level.properties["Logging:ValueRes"] = 0.125;
  session->put(0, level);
  QString refusal;
  try {
    session->save();
  } catch (const PreviewError& failure) {
    refusal = failure.message();
  }
  const bool stillPending = session->isPending(0);
  session.reset();
  const QByteArray onDisk = bytesOf(path);
  if (GetParam().pastTheLimit > 0) {
    EXPECT_EQ(refusal.toStdString(),
              (path + QStringLiteral(": cannot write: the text made, of %1 bytes, is larger than "
                                     "the limit of 1024 MiB that a read takes; nothing written")
                          .arg(FileAccess::kSizeLimit + GetParam().pastTheLimit))
                  .toStdString());
    EXPECT_TRUE(onDisk == variables + QByteArray(padding, ' ')) << "the file changed";
    EXPECT_TRUE(stillPending);
  } else {
    EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
    EXPECT_FALSE(stillPending);
    EXPECT_EQ(onDisk.size(), FileAccess::kSizeLimit);
    EXPECT_TRUE(onDisk == grown + QByteArray(padding, ' ')) << "the file holds another text";
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, GrowthTest,
                         ::testing::Values(GrowthCase{"ToTheLimit", 0},
                                           GrowthCase{"OneBytePastTheLimit", 1}),
                         [](const ::testing::TestParamInfo<GrowthCase>& info) {
                           return std::string(info.param.label);
                         });

}  // namespace
