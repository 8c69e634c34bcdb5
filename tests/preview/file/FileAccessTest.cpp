// Reading a whole file against a size limit: a file of the limit is read, one
// byte more is refused with the limit named.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <ostream>

#include "preview/file/FileAccess.h"
#include "preview/file/PreviewError.h"

namespace {

using zu::preview::FileAccess;
using zu::preview::PreviewError;

// Writes a file of a given size, reads it back through FileAccess::readRegular with this limit,
// and expects either the same bytes or a PreviewError.
constexpr qint64 kLimit = 3 * 1024 * 1024;

struct SizeCase {
  const char* label;
  qint64 size;
  // True when the read must give the bytes back, false when it must throw.
  bool read;
};

void PrintTo(const SizeCase& size, std::ostream* out) { *out << size.label; }

class SizeLimitTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SizeLimitTest, ReadUpToTheLimitRefusedPastIt) {
  const QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("file"));
  const QByteArray bytes(static_cast<int>(GetParam().size), 'x');
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bytes), bytes.size());
  // Closing flushes what QFile still buffers; read before that, the file could look shorter than
  // the case asks for.
  file.close();
  if (GetParam().read) {
    EXPECT_EQ(FileAccess::readRegular(path, kLimit), bytes);
    return;
  }
  try {
    FileAccess::readRegular(path, kLimit);
    // Reached only when the read did not throw, which would otherwise let the test pass in
    // silence.
    ADD_FAILURE() << "read past the limit";
  } catch (const PreviewError& refused) {
    // The limit is named in MiB, not bytes: 3 * 1024 * 1024 gives "3 MiB".
    EXPECT_EQ(refused.message(), path + ": cannot read: larger than the limit of 3 MiB");
  }
}

// Limit minus one, the limit and limit plus one fix the edge as inclusive; the empty file shows
// that zero bytes are a result and not a failure.
INSTANTIATE_TEST_SUITE_P(Sizes, SizeLimitTest,
                         ::testing::Values(SizeCase{"Empty", 0, true},
                                           SizeCase{"OneByteBelow", kLimit - 1, true},
                                           SizeCase{"AtTheLimit", kLimit, true},
                                           SizeCase{"OneByteOver", kLimit + 1, false}),
                         [](const ::testing::TestParamInfo<SizeCase>& info) {
                           return std::string(info.param.label);
                         });

}  // namespace
