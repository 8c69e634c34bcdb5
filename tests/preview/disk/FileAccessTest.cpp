// The preview's whole-file reads and writes: the size limit at its edge, read
// and written, and the mode and owner a replaced file keeps beyond the plain
// permission bits.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <ostream>

#include "preview/disk/FileAccess.h"
#include "preview/disk/PreviewError.h"
#include "tests/preview/support/ChildRun.h"
#include "tests/preview/support/VariablesFile.h"
#include "tests/preview/support/VariablesFixture.h"

namespace {

using zu::preview::FileAccess;
using zu::preview::PreviewError;
using zu::testing::ChildEnd;
using zu::testing::runInChild;
using zu::testing::statusOf;
using zu::testing::VariablesFile;
using zu::testing::writeFile;

// A file of size bytes read with a limit of limit bytes.
struct LimitCase {
  const char* label;
  qint64 size;
  qint64 limit;
  bool read;
};

void PrintTo(const LimitCase& row, std::ostream* out) { *out << row.label; }

class SizeLimitTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(SizeLimitTest, ReadsUpToTheLimitAndRefusesAByteMore) {
  QTemporaryDir dir;
  const QString path = dir.filePath("input");
  const QByteArray bytes(static_cast<int>(GetParam().size), 'x');
  ASSERT_TRUE(writeFile(path, bytes));
  if (GetParam().read) {
    const QByteArray read = FileAccess::readRegular(path, GetParam().limit);
    EXPECT_EQ(read, bytes);
    // Held in what the file takes and the byte that tells it grew, not in a
    // block grown to the next power of two.
    EXPECT_LE(read.capacity(), bytes.size() + 1);
    return;
  }
  try {
    FileAccess::readRegular(path, GetParam().limit);
    FAIL() << "read a file over the limit";
  } catch (const PreviewError& failure) {
    EXPECT_EQ(failure.message(), path + ": cannot read: larger than the limit of 1 MiB");
    EXPECT_EQ(failure.exitStatus(), PreviewError::kFileStatus);
  }
}

// A replacement takes no more than a read takes back: a file saved to the
// limit reads again whole, and one byte more is refused with the old file
// left as it was, since the preview could not read it again.
TEST_P(SizeLimitTest, WritesWhatAReadTakesBackAndRefusesAByteMore) {
  QTemporaryDir dir;
  const QString path = dir.filePath("output");
  const QByteArray old("old");
  ASSERT_TRUE(writeFile(path, old));
  const QByteArray bytes(static_cast<int>(GetParam().size), 'x');
  QString refusal;
  try {
    FileAccess::replace(path, bytes, GetParam().limit);
  } catch (const PreviewError& failure) {
    refusal = failure.message();
  }
  if (GetParam().read) {
    EXPECT_EQ(refusal, QString());
    EXPECT_EQ(FileAccess::readRegular(path, GetParam().limit), bytes);
  } else {
    EXPECT_EQ(refusal, path + ": cannot write: larger than the limit of 1 MiB");
    EXPECT_EQ(FileAccess::readRegular(path, GetParam().limit), old);
  }
}

constexpr qint64 kMiB = 1024 * 1024;

INSTANTIATE_TEST_SUITE_P(Sizes, SizeLimitTest,
                         ::testing::Values(LimitCase{"Empty", 0, kMiB, true},
                                           LimitCase{"OneByteBelow", kMiB - 1, kMiB, true},
                                           LimitCase{"ExactlyTheLimit", kMiB, kMiB, true},
                                           LimitCase{"OneByteOver", kMiB + 1, kMiB, false}),
                         [](const ::testing::TestParamInfo<LimitCase>& info) {
                           return std::string(info.param.label);
                         });

// The mode of the old file, set-id and sticky bits included, and its owner
// and group, on the file that replaces it.
struct KeptCase {
  const char* label;
  mode_t mode;
  // Another owner and group than the test's own, told apart from each other;
  // -1: the test's own.
  int owner;
  int group;
};

void PrintTo(const KeptCase& row, std::ostream* out) { *out << row.label; }

class ReplaceKeepsTest : public ::testing::TestWithParam<KeptCase> {};

TEST_P(ReplaceKeepsTest, ModeOwnerAndGroupOfTheOldFile) {
  const KeptCase& row = GetParam();
  if (geteuid() != 0) {
    GTEST_SKIP() << "only root keeps set-id bits and gives a file to another owner";
  }
  QTemporaryDir dir;
  const QString path = dir.filePath("variables.json");
  ASSERT_TRUE(writeFile(path, "old"));
  const QByteArray name = QFile::encodeName(path);
  if (row.owner >= 0) {
    ASSERT_EQ(::chown(name, static_cast<uid_t>(row.owner), static_cast<gid_t>(row.group)), 0);
  }
  ASSERT_EQ(::chmod(name, row.mode), 0);
  const struct stat before = statusOf(path);

  FileAccess::replace(path, "new");

  const struct stat after = statusOf(path);
  EXPECT_NE(after.st_ino, before.st_ino) << "written in place, not replaced";
  EXPECT_EQ(after.st_mode & 07777, row.mode);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  QFile written(path);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll(), "new");
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ReplaceKeepsTest,
    ::testing::Values(KeptCase{"SetGroupId", 02664, -1, -1}, KeptCase{"SetUserId", 04750, -1, -1},
                      KeptCase{"Sticky", 01644, -1, -1}, KeptCase{"AllSpecialBits", 07640, -1, -1},
                      KeptCase{"OtherOwnerAndGroup", 0640, 4321, 8765},
                      KeptCase{"SetGroupIdOfOtherOwnerAndGroup", 02640, 4321, 8765}),
    [](const ::testing::TestParamInfo<KeptCase>& info) { return std::string(info.param.label); });

// A new file is made as any new file is: the umask decides, not an old mode.
TEST(ReplaceTest, NewFileTakesTheUmasksMode) {
  QTemporaryDir dir;
  const QString path = dir.filePath("new.json");
  const mode_t old = ::umask(027);
  FileAccess::replace(path, "new");
  ::umask(old);
  EXPECT_EQ(statusOf(path).st_mode & 07777, static_cast<mode_t>(0640));
}

}  // namespace

// A file compared with bytes a block at a time (the blocks are of 1 MiB):
// the file as it stands, and the bytes it is compared with.
struct SameBytesCase {
  const char* label;
  QByteArray file;
  QByteArray bytes;
  bool same;
};

void PrintTo(const SameBytesCase& row, std::ostream* out) { *out << row.label; }

class HoldsExactlyTest : public ::testing::TestWithParam<SameBytesCase> {};

TEST_P(HoldsExactlyTest, TrueOnlyForTheSameBytes) {
  QTemporaryDir dir;
  const QString path = dir.filePath("file");
  ASSERT_TRUE(writeFile(path, GetParam().file));
  EXPECT_EQ(FileAccess::holdsExactly(path, GetParam().bytes), GetParam().same);
}

QByteArray twoBlocksAnd(qsizetype more, char last) {
  QByteArray bytes(static_cast<int>(2 * kMiB + more), 'x');
  bytes[bytes.size() - 1] = last;
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Files, HoldsExactlyTest,
    ::testing::Values(SameBytesCase{"BothEmpty", "", "", true},
                      SameBytesCase{"Same", twoBlocksAnd(5, 'y'), twoBlocksAnd(5, 'y'), true},
                      SameBytesCase{"LastByteOfTheLastBlockDiffers", twoBlocksAnd(5, 'y'),
                                    twoBlocksAnd(5, 'z'), false},
                      SameBytesCase{"LastByteOfAWholeBlockDiffers", twoBlocksAnd(0, 'y'),
                                    twoBlocksAnd(0, 'z'), false},
                      SameBytesCase{"FileShorter", "abc", "abcd", false},
                      SameBytesCase{"FileLonger", "abcd", "abc", false},
                      SameBytesCase{"EmptyFile", "", "a", false}),
    [](const ::testing::TestParamInfo<SameBytesCase>& info) { return info.param.label; });

TEST(HoldsExactlyTest, WhatIsNoRegularFileFailsAsAReadDoes) {
  QTemporaryDir dir;
  const QString fifo = dir.filePath("fifo");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  EXPECT_THROW(FileAccess::holdsExactly(fifo, ""), PreviewError);
  EXPECT_THROW(FileAccess::holdsExactly(dir.filePath("missing"), ""), PreviewError);
}

namespace {

// The address space this process takes now, in bytes, as the system counts
// it against its limit.
qint64 addressSpace() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) {
    return 0;
  }
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmSize:")) {
      return line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
  }
  return 0;
}

// A file read with less memory left than its reading takes, though the
// limit the preview checks against lets it: the file's text itself, or, once
// that is in, RapidJSON's copy of one long text in it.
struct LowMemoryCase {
  const char* label;
  QByteArray (*text)(int size);
  void (*read)(const QString& path);
  double left;  // beyond what the process takes, in sizes of the file
};

void PrintTo(const LowMemoryCase& row, std::ostream* out) { *out << row.label; }

class LowMemoryTest : public ::testing::TestWithParam<LowMemoryCase> {};

TEST_P(LowMemoryTest, ReadIsRefusedNamingTheFileAndNothingCrashes) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer's shadow memory takes more address space than any limit leaves";
#endif
  QTemporaryDir dir;
  const QString path = dir.filePath("variables.json");
  // Larger than all the heap holds, which a free block of it could serve,
  // and small beside the process, so that the preview's own check lets it be
  // read.
  const int size = static_cast<int>(
      std::max<qint64>(addressSpace() / 8, qint64(::mallinfo2().arena) + (4 << 20)));
  ASSERT_LE(FileAccess::kMemoryPerByte * size, addressSpace()) << "a heap too large to test with";
  ASSERT_TRUE(writeFile(path, GetParam().text(size)));
  const double left = GetParam().left;
  const auto read = GetParam().read;

  const ChildEnd run = runInChild([&] {
    // Every large block a new mapping, and no free memory kept from what the
    // tests before freed, so that what is left is what the limit leaves.
    ::mallopt(M_MMAP_THRESHOLD, 1 << 20);
    ::malloc_trim(0);
    const rlimit limit{static_cast<rlim_t>(addressSpace() + qint64(left * size)), RLIM_INFINITY};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) {
      return QStringLiteral("no limit set");
    }
    read(path);
    return QStringLiteral("read");
  });

  EXPECT_EQ(run.signal, 0) << "ended by signal " << run.signal;
  EXPECT_THAT(run.said.toStdString(), ::testing::StartsWith((path + ": ").toStdString()));
  EXPECT_THAT(run.said.toStdString(), ::testing::EndsWith(": not enough memory"));
}

INSTANTIATE_TEST_SUITE_P(
    Reads, LowMemoryTest,
    ::testing::Values(LowMemoryCase{"FileLargerThanWhatIsLeft",
                                    [](int size) { return QByteArray(size, ' '); },
                                    [](const QString& path) {
                                      FileAccess::readRegular(path, FileAccess::kSizeLimit);
                                    },
                                    0.25},
                      LowMemoryCase{"TextInTheFileLongerThanWhatIsLeftOnceTheFileIsIn",
                                    [](int size) {
                                      return "{\"dataTypes\": [], \"variables\": [{\"name\": \"" +
                                             QByteArray(size, 'n') + "\"}]}\n";
                                    },
                                    [](const QString& path) { VariablesFile::read(path); }, 1.5}),
    [](const ::testing::TestParamInfo<LowMemoryCase>& info) {
      return std::string(info.param.label);
    });

}  // namespace
