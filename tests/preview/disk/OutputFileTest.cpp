// A file that someone else changes while the preview has it open is never
// written over without a second, knowing, write.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cstdio>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

#include "preview/disk/FileState.h"
#include "preview/disk/OutputFile.h"
#include "tests/preview/support/VariablesFile.h"
#include "tests/preview/support/VariablesFixture.h"

namespace {

using zu::preview::FileState;
using zu::preview::OutputFile;
using zu::testing::editedDocument;
using zu::testing::statusOf;
using zu::testing::theirVersion;
using zu::testing::VariablesDocument;
using zu::testing::VariablesFile;
using zu::testing::VariablesFixture;
using zu::testing::writeFile;

// Sets an OutputFile on a path, changes the file behind its back, and checks what each write
// returns and what the disk then holds. The state that write compares against is the one
// OutputFile has already seen, so a test constructs it before making the outside change and keeps
// the same object for the writes that follow. A refused write returns false and moves the seen
// state on, which is why a repeat of it can succeed. The text is handed over as a callable giving
// optional bytes, and an optional callback is told the file's present state and gives back the one
// to count as seen.
struct ChangeCase {
  const char* label;
  // Changes the file at path as someone else would; gives what it then holds,
  // or nothing when it is gone.
  std::function<std::optional<QByteArray>(const VariablesFixture&, const QString& path)> change;
  // When false, the test aims at new.json, a name with no file behind it at construction, so that
  // absence is itself the state seen.
  bool existsBefore;
};

// GoogleTest finds this by the type of its argument and prints the label in place of the struct's
// raw bytes.
void PrintTo(const ChangeCase& row, std::ostream* out) { *out << row.label; }

class ChangedMeanwhileTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ChangedMeanwhileTest, FirstWriteRefusedAndTheirVersionKeptSecondWritesOver) {
  VariablesFixture file;
  const QString path =
      GetParam().existsBefore ? file.path() : QDir(file.folder()).filePath("new.json");
  // Has to stand before the change is made: constructed after it, the object would see their
  // version as the known one and the first write would go through.
  OutputFile output(path);
  const VariablesDocument document = editedDocument(file);

  const std::optional<QByteArray> theirs = GetParam().change(file, path);

  EXPECT_FALSE(output.write(VariablesFile::textOf(document)));
  // An empty optional means the file was removed, and then the refused write must not bring it
  // back.
  if (theirs) {
    QFile left(path);
    ASSERT_TRUE(left.open(QIODevice::ReadOnly));
    EXPECT_EQ(left.readAll(), *theirs);
  } else {
    EXPECT_FALSE(QFile::exists(path));
  }
  // Nothing touched the file since the refusal, so this succeeds only if the refusal took in the
  // state it found.
  EXPECT_TRUE(output.write(VariablesFile::textOf(document)));
  EXPECT_TRUE(VariablesFile::read(path).sameAs(document));
  // The write before this one altered the file too; the object has to take in the state its own
  // write left, or it would refuse here.
  EXPECT_TRUE(output.write(VariablesFile::textOf(document)))
      << "its own write taken for someone else's";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangedMeanwhileTest,
    ::testing::Values(ChangeCase{"RewrittenInPlace",
                                 [](const VariablesFixture& file, const QString& path) {
                                   const QByteArray bytes = theirVersion(file, false);
                                   EXPECT_TRUE(writeFile(path, bytes));
                                   return std::optional<QByteArray>(bytes);
                                 },
                                 true},
                      ChangeCase{"ReplacedByAFileOfTheSameSize",
                                 [](const VariablesFixture& file, const QString& path) {
                                   const QByteArray bytes = theirVersion(file, true);
                                   const QString other =
                                       QDir(file.folder()).filePath("theirs.json");
                                   EXPECT_TRUE(writeFile(other, bytes));
                                   // Puts another file under the same name, so the size stays but
                                   // the inode becomes that of theirs.json. Both names lie in one
                                   // folder because rename cannot cross file systems.
                                   EXPECT_EQ(::rename(QFile::encodeName(other).constData(),
                                                      QFile::encodeName(path).constData()),
                                             0);
                                   return std::optional<QByteArray>(bytes);
                                 },
                                 true},
                      ChangeCase{"Removed",
                                 [](const VariablesFixture&, const QString& path) {
                                   EXPECT_TRUE(QFile::remove(path));
                                   // Not the same as an empty QByteArray, which would stand for a
                                   // file that exists and holds no bytes.
                                   return std::optional<QByteArray>();
                                 },
                                 true},
                      ChangeCase{"MadeWhereThereWasNone",
                                 [](const VariablesFixture& file, const QString& path) {
                                   const QByteArray bytes = theirVersion(file, false);
                                   EXPECT_TRUE(writeFile(path, bytes));
                                   return std::optional<QByteArray>(bytes);
                                 },
                                 false}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.label); });

TEST(OutputFileTest, FileLeftAloneIsWrittenAndWrittenAgain) {
  VariablesFixture file;
  OutputFile output(file.path());
  const VariablesDocument document = editedDocument(file);
  EXPECT_TRUE(output.write(VariablesFile::textOf(document)));
  EXPECT_TRUE(VariablesFile::read(file.path()).sameAs(document));
  // Writes the original settings back over the edited ones, so that the check after it can tell a
  // second write that happened from one that merely returned true.
  EXPECT_TRUE(
      output.write(VariablesFile::textOf(VariablesFile::parse(file.original(), file.path()))));
  EXPECT_FALSE(VariablesFile::read(file.path()).sameAs(document));
}

// Where the file holds the text already there is none to write: the file
// stays as it is, bytes and time, and is still seen as the preview saw it.
TEST(OutputFileTest, NoTextToWriteLeavesTheFileAsItIs) {
  VariablesFixture file;
  const struct stat before = statusOf(file.path());
  OutputFile output(file.path());
  // An empty optional from the callable counts as success, not as a refusal.
  EXPECT_TRUE(output.write([] { return std::optional<QByteArray>(); }));
  const struct stat after = statusOf(file.path());
  EXPECT_EQ(file.current(), file.original());
  // A file replaced through a rename would hold the same bytes under another inode, so comparing
  // the bytes alone would not show it.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  EXPECT_TRUE(output.write(VariablesFile::textOf(editedDocument(file))));
  EXPECT_TRUE(VariablesFile::read(file.path()).sameAs(editedDocument(file)));
}

// A refused write tells who asked of the file as it is now, and sees the file
// as the version it took in: one taken in before their change is refused
// again, and the text is never asked for meanwhile.
TEST(OutputFileTest, ChangedIsToldTheFileAsItIsNowAndGivesTheVersionSeen) {
  VariablesFixture file;
  OutputFile output(file.path());
  // Kept from before their change, to be handed back later as a version that no longer matches the
  // disk.
  const FileState read = output.seenState();
  const QByteArray theirs = theirVersion(file, false);
  ASSERT_TRUE(writeFile(file.path(), theirs));
  std::vector<FileState> told;
  int asked = 0;
  const auto text = [&]() -> std::optional<QByteArray> {
    ++asked;
    return VariablesFile::toJson(editedDocument(file));
  };
  // What this returns becomes the state seen. Giving back the old one leaves the object out of
  // step with the disk, so the next write is refused as well.
  const auto keepOld = [&](const FileState& now) {
    told.push_back(now);
    return read;
  };
  EXPECT_FALSE(output.write(text, keepOld));
  EXPECT_FALSE(output.write(text, keepOld));
  ASSERT_EQ(told.size(), 2U);
  EXPECT_NE(told[0], read);
  // Their file did not change between the two refusals, so both calls must be told equal states.
  EXPECT_EQ(told[1], told[0]);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(file.current(), theirs);
  // Accepting the present state does not rescue the write under way; it lets the next one through.
  EXPECT_FALSE(output.write(text, [](const FileState& now) { return now; }));
  EXPECT_TRUE(output.write(text));
  // Of the four writes three were refused, and the text was made once, for the one that went to
  // disk.
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(VariablesFile::read(file.path()).sameAs(editedDocument(file)));
}

}  // namespace
