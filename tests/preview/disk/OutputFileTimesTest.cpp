// Changes made meanwhile that keep the file's size and place: the times alone
// tell them, to the nanosecond, and the status-change time where the
// modification time was set back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <chrono>
#include <thread>

#include "preview/disk/OutputFile.h"
#include "tests/preview/support/VariablesFile.h"
#include "tests/preview/support/VariablesFixture.h"

namespace {

using zu::preview::OutputFile;
using zu::testing::statusOf;
using zu::testing::theirVersion;
using zu::testing::VariablesDocument;
using zu::testing::VariablesFile;
using zu::testing::VariablesFixture;

// The fixture's variables with one setting of the same length changed, written
// into the same file. Some milliseconds after the fixture was made: the file
// system stamps times at its clock's ticks, and a change within the tick of
// the last one has the same times and cannot be told from it.
QByteArray rewriteInPlace(const VariablesFixture& file) {
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const QByteArray bytes = theirVersion(file);
  QFile same(file.path());
  EXPECT_TRUE(same.open(QIODevice::ReadWrite));
  EXPECT_EQ(same.write(bytes), bytes.size());
  return bytes;
}

void setModified(const QString& path, const timespec& modified) {
  const timespec times[2] = {{0, UTIME_OMIT}, modified};
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

bool sameSecond(const timespec& one, const timespec& other) { return one.tv_sec == other.tv_sec; }

// The first write is refused and leaves their bytes; the second writes over.
void expectRefusedOnceThenWritten(OutputFile& output, const VariablesFixture& file,
                                  const QByteArray& theirs) {
  VariablesDocument document = VariablesFile::parse(file.original(), file.path());
  document.variables[0].properties["Logging:ValueRes"] = 0.5;
  EXPECT_FALSE(output.write(VariablesFile::textOf(document)));
  EXPECT_EQ(file.current(), theirs);
  EXPECT_TRUE(output.write(VariablesFile::textOf(document)));
  EXPECT_TRUE(VariablesFile::read(file.path()).sameAs(document));
}

// A tool that keeps times (cp -p, rsync -t, tar) leaves the old modification
// time on new bytes of the same size; only the status-change time moves.
TEST(OutputFileTimesTest, RewriteThatSetsTheModificationTimeBackIsSeen) {
  VariablesFixture file;
  const struct stat before = statusOf(file.path());
  OutputFile output(file.path());
  const QByteArray theirs = rewriteInPlace(file);
  setModified(file.path(), before.st_mtim);
  const struct stat after = statusOf(file.path());
  ASSERT_EQ(after.st_size, before.st_size);
  ASSERT_EQ(after.st_ino, before.st_ino);
  ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  expectRefusedOnceThenWritten(output, file, theirs);
}

// Two writes within one second differ in the nanoseconds of their times only.
TEST(OutputFileTimesTest, RewriteWithinTheSameSecondIsSeen) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    VariablesFixture file;
    const struct stat before = statusOf(file.path());
    OutputFile output(file.path());
    const QByteArray theirs = rewriteInPlace(file);
    const struct stat after = statusOf(file.path());
    ASSERT_EQ(after.st_size, before.st_size);
    if (!sameSecond(after.st_mtim, before.st_mtim) || !sameSecond(after.st_ctim, before.st_ctim)) {
      continue;  // a second began between the two: try again
    }
    expectRefusedOnceThenWritten(output, file, theirs);
    return;
  }
  GTEST_SKIP() << "every attempt crossed into the next second";
}

}  // namespace
