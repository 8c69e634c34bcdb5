// A file that someone else changes while the preview has it open is never
// written over without a second, knowing, write.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cstdio>
#include <functional>
#include <optional>
#include <ostream>

#include "preview/disk/OutputFile.h"
#include "tests/preview/support/VariablesFile.h"
#include "tests/preview/support/VariablesFixture.h"

namespace {

using zu::preview::OutputFile;
using zu::testing::editedDocument;
using zu::testing::theirVersion;
using zu::testing::VariablesDocument;
using zu::testing::VariablesFile;
using zu::testing::VariablesFixture;
using zu::testing::writeFile;

struct ChangeCase {
  const char* label;
  // Changes the file at path as someone else would; gives what it then holds,
  // or nothing when it is gone.
  std::function<std::optional<QByteArray>(const VariablesFixture&, const QString& path)> change;
  bool existsBefore;
};

void PrintTo(const ChangeCase& row, std::ostream* out) { *out << row.label; }

class ChangedMeanwhileTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ChangedMeanwhileTest, FirstWriteRefusedAndTheirVersionKeptSecondWritesOver) {
  VariablesFixture file;
  const QString path =
      GetParam().existsBefore ? file.path() : QDir(file.folder()).filePath("new.json");
  OutputFile output(path);
  const VariablesDocument document = editedDocument(file);

  const std::optional<QByteArray> theirs = GetParam().change(file, path);

  EXPECT_FALSE(output.write(VariablesFile::textOf(document)));
  if (theirs) {
    QFile left(path);
    ASSERT_TRUE(left.open(QIODevice::ReadOnly));
    EXPECT_EQ(left.readAll(), *theirs);
  } else {
    EXPECT_FALSE(QFile::exists(path));
  }
  EXPECT_TRUE(output.write(VariablesFile::textOf(document)));
  EXPECT_TRUE(VariablesFile::read(path).sameAs(document));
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
                                   EXPECT_EQ(::rename(QFile::encodeName(other).constData(),
                                                      QFile::encodeName(path).constData()),
                                             0);
                                   return std::optional<QByteArray>(bytes);
                                 },
                                 true},
                      ChangeCase{"Removed",
                                 [](const VariablesFixture&, const QString& path) {
                                   EXPECT_TRUE(QFile::remove(path));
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
  EXPECT_TRUE(
      output.write(VariablesFile::textOf(VariablesFile::parse(file.original(), file.path()))));
  EXPECT_FALSE(VariablesFile::read(file.path()).sameAs(document));
}

}  // namespace
