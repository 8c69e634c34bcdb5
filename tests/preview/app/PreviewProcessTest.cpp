// The preview program as a script runs it: exit status, messages, and the
// variables file left whole whenever anything goes wrong.
#include <elf.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <ostream>

#include "tests/preview/app/ProgramRun.h"
#include "tests/preview/support/VariablesFixture.h"

namespace {

using ::testing::HasSubstr;
using zu::testing::ownLines;
using zu::testing::ProgramRun;
using zu::testing::runProgram;
using zu::testing::statusOf;
using zu::testing::VariablesFixture;
using zu::testing::withModule;
using zu::testing::writeFile;

// What the preview runs under besides the test's own powers and limits.
enum class Limit {
  kNone,
  // Without the powers that let root pass over file permissions, so that a
  // permission bit stops it as it stops any other user.
  kNoPermissionOverride,
  // A file size limit of 0 with SIGXFSZ ignored: every write fails as on a
  // full file system.
  kNoFileSize,
  // The same limit with SIGXFSZ as the shell leaves it, whose default ends the
  // process at its first write past the limit.
  kNoFileSizeWithItsSignal,
  // No display and no platform chosen, as on a build server.
  kNoDisplay,
  // An address space of 1 GiB (ulimit -v), as a process a host keeps small.
  kGibibyteOfAddressSpace,
};

// Runs the preview offscreen. standardOutput: a file its standard output goes to.
ProgramRun runPreview(const QStringList& arguments, Limit limit = Limit::kNone,
                      const QString& standardOutput = QString()) {
  // At most one of the branches below applies, since a run has a single limit. Each one puts the
  // program at the head of the argument list and a wrapper in its place, so the preview's own
  // arguments reach it unchanged and in order behind whatever the wrapper needs.
  QString program = QStringLiteral(LOGGING_PREVIEW_PATH);
  QStringList all = withModule(arguments);
  if (limit == Limit::kNoPermissionOverride && geteuid() == 0) {
    // Root keeps its user id, but setpriv takes the two capabilities out of the bounding set, so
    // the program it starts cannot gain them and permission bits apply to it. The "--" ends
    // setpriv's own options; without it setpriv would try to read "--variables" and the rest as
    // its own. Another user has no such capabilities, hence the check for user id 0.
    all = QStringList{"--bounding-set", "-dac_override,-dac_read_search", "--", program} + all;
    // findExecutable gives an empty string where setpriv is not installed, so a test that asks for
    // this limit as root has to check for it first and skip, as BadFileTest does.
    program = QStandardPaths::findExecutable("setpriv");
  }
  if (limit == Limit::kNoFileSize) {
    // The first argument after a "sh -c" script becomes $0 and the rest become "$@", so the script
    // starts the program with its arguments intact, spaces and empty ones included. With exec the
    // shell is replaced, so the exit status seen is the preview's own. An ignored signal stays
    // ignored across exec, so a write past the limit comes back as the error EFBIG, "File too
    // large".
    all = QStringList{"-c", R"(trap '' XFSZ; ulimit -f 0; exec "$0" "$@")", program} + all;
    program = QStringLiteral("/bin/sh");
  }
  if (limit == Limit::kGibibyteOfAddressSpace) {
    // The shell counts this limit in KiB: 1048576 KiB times 1024 is 1 GiB. It is set in the shell
    // and inherited through exec, so it binds the preview and not the test program.
    all = QStringList{"-c", R"(ulimit -v 1048576; exec "$0" "$@")", program} + all;
    program = QStringLiteral("/bin/sh");
  }
  if (limit == Limit::kNoFileSizeWithItsSignal) {
    // The one difference from kNoFileSize is that the trap is cleared instead of ignoring the
    // signal. The default action would then kill the process before write could return an error,
    // so a test that expects an exit status of 1 here asks the preview to deal with the signal
    // itself.
    all = QStringList{"-c", R"(trap - XFSZ; ulimit -f 0; exec "$0" "$@")", program} + all;
    program = QStringLiteral("/bin/sh");
  }
  // The environment is edited through a callback, so the display variables can be taken out for
  // kNoDisplay alone; under every other limit the callback leaves the environment as it gets it.
  return runProgram(
      program, all,
      [limit](QProcessEnvironment& environment) {
        if (limit == Limit::kNoDisplay) {
          // All three have to go: with only some of them removed, Qt could still find a platform
          // or a display to connect to, and the run would not show what happens on a machine
          // without one.
          for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
            environment.remove(name);
          }
        }
      },
      standardOutput);
}

// The preview's own line about the failure: the one it starts with its name.
QString failureLine(const ProgramRun& run) {
  // The last of the preview's lines counts, so notices printed before the failure do not hide it.
  // With no such line the result is an empty string, which then fails the caller's comparison with
  // a readable message; calling last() on an empty list is not allowed.
  const QStringList own = ownLines(run);
  return own.isEmpty() ? QString() : own.last();
}

// One way in which reading or writing the variables file fails. The spoiling runs on a fresh
// fixture just before the preview starts, and the message is compared with the file's path in
// front of it, so a message that names no file or another one does not pass.
struct BadFileCase {
  const char* label;
  // Spoils the fixture; gives the extra arguments.
  std::function<QStringList(VariablesFixture&)> spoil;
  Limit limit;
  const char* message;  // after "<file>: "
};

// GoogleTest finds this overload by the argument's type and prints the label in its reports;
// without it a failing case would be shown as raw bytes. The other case types below have theirs
// for the same reason.
void PrintTo(const BadFileCase& bad, std::ostream* out) { *out << bad.label; }

class BadFileTest : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(BadFileTest, ClearMessageNonZeroExitAndTheFileUntouched) {
  // Only root needs setpriv to lose its powers; any other user is stopped by the permission bits
  // anyway, so the case runs for them whether or not setpriv is installed.
  if (GetParam().limit == Limit::kNoPermissionOverride && geteuid() == 0 &&
      QStandardPaths::findExecutable("setpriv").isEmpty()) {
    GTEST_SKIP() << "running as root without setpriv: permissions cannot stop the preview";
  }
  VariablesFixture file;
  const QStringList extra = GetParam().spoil(file);
  // Taken after the spoiling, because the spoilt file is what the preview must leave as it found
  // it.
  const QByteArray before = file.current();
  // The listing is compared as well as the contents, so that a partly written file left beside the
  // variables file fails the test even when the variables file itself is whole.
  const QStringList filesBefore = QDir(file.folder()).entryList(QDir::Files);

  const ProgramRun run =
      runPreview(QStringList{"--variables", file.path(), "--apply"} + extra, GetParam().limit);

  EXPECT_EQ(run.exitStatus, 1) << run.err.toStdString();
  // A substring is looked for, since some of the messages end where a detail follows that differs
  // by system or input, such as the offset in the JSON or the text of the system error.
  EXPECT_THAT(failureLine(run).toStdString(),
              HasSubstr((file.path() + ": " + GetParam().message).toStdString()));
  // Given back before the comparisons, which have to read the file and list its folder again. The
  // checks above are EXPECT and not ASSERT so that this point is reached even when they fail;
  // otherwise the folder could stay without write permission and be hard to remove.
  QFile::setPermissions(file.path(), QFile::ReadOwner | QFile::WriteOwner);
  QFile::setPermissions(file.folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_EQ(file.current(), before);
  EXPECT_EQ(QDir(file.folder()).entryList(QDir::Files), filesBefore);
  EXPECT_TRUE(run.out.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadFileTest,
    ::testing::Values(
        BadFileCase{"InvalidJson",
                    [](VariablesFixture& file) {
                      // The first 200 bytes end in the middle of the document, so the parser
                      // reaches the end of the input with objects and arrays still open.
                      file.replace(file.original().left(200));
                      return QStringList{};
                    },
                    Limit::kNone, "not valid JSON at offset "},
        BadFileCase{
            "WrongShape",
            [](VariablesFixture& file) {
              QByteArray bytes = file.original();
              // The replacement is by exact text: if the fixture's wording or spacing changes,
              // nothing is replaced, the file stays valid and the case fails because the preview
              // succeeds. Here the third variable, index 2, gets an array where its properties
              // object belongs.
              bytes.replace(
                  R"("properties": {"Logging:LogData": false, "Alarms:Limit": {"double": "inf"}})",
                  R"("properties": ["Logging:LogData"])");
              file.replace(bytes);
              return QStringList{};
            },
            Limit::kNone, "variables[2].properties: expected an object"},
        BadFileCase{"UnreadableFile",
                    [](VariablesFixture& file) {
                      // Write permission alone is left, so opening the file for reading is what
                      // fails.
                      QFile::setPermissions(file.path(), QFile::WriteOwner);
                      return QStringList{};
                    },
                    Limit::kNoPermissionOverride, "cannot read: "},
        BadFileCase{"UnwritableFolder",
                    [](VariablesFixture& file) {
                      // Without write permission on the folder the file can still be read, but no
                      // new file can be created beside it or renamed over it, so the failure comes
                      // when the result is to be written.
                      QFile::setPermissions(file.folder(), QFile::ReadOwner | QFile::ExeOwner);
                      return QStringList{};
                    },
                    Limit::kNoPermissionOverride, "cannot write: "},
        BadFileCase{"KeyTwice",
                    [](VariablesFixture& file) {
                      // Many JSON parsers keep one of two equal keys without a word, and saving
                      // would then drop the other value. The two entries differ, false and true,
                      // so neither could be dropped without loss; the preview has to refuse and
                      // name the variable, index 1, and the key.
                      file.replace(QByteArray(file.original())
                                       .replace(R"("Logging:LogEvents": false,)",
                                                R"("Logging:LogEvents": false,
                                                   "Logging:LogEvents": true,)"));
                      return QStringList{};
                    },
                    Limit::kNone, "variables[1].properties: \"Logging:LogEvents\" appears twice"},
        BadFileCase{"WriteFails", [](VariablesFixture&) { return QStringList{}; },
                    Limit::kNoFileSize, "cannot write: File too large"},
        BadFileCase{"WriteFailsWhereTheLimitsSignalWouldEndTheRun",
                    [](VariablesFixture&) { return QStringList{}; },
                    Limit::kNoFileSizeWithItsSignal, "cannot write: File too large"},
        BadFileCase{"NumberBeyondTheLargestDouble",
                    [](VariablesFixture& file) {
                      // 0e100 has a large exponent but is simply zero, so it must pass; 2e308 lies
                      // above the largest double, about 1.8e308, and must not. The message names
                      // N:b, which shows that the first number was accepted and the check is not
                      // on the exponent alone.
                      file.replace(QByteArray(file.original())
                                       .replace(R"("properties": {"Other:Note": "kept as it is"})",
                                                R"("properties": {"N:a": 0e100, "N:b": 2e308})"));
                      return QStringList{};
                    },
                    Limit::kNone,
                    "variables[3].properties[\"N:b\"]: a number outside the range of a double"},
        BadFileCase{
            "LoneSurrogate",
            [](VariablesFixture& file) {
              file.replace(
                  QByteArray(file.original()).replace(R"("kept as it is")", R"("kept \udc00")"));
              return QStringList{};
            },
            Limit::kNone, "variables[3].properties[\"Other:Note\"]: a text with a lone surrogate"}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) {
      // The label becomes part of the test's name, so it may hold letters and digits only and must
      // be unique within its suite.
      return std::string(info.param.label);
    });

TEST(PreviewProcessTest, MissingFileIsAClearMessage) {
  // A fixed name in the temporary folder that nothing creates, without a fixture, because the file
  // must not exist.
  const QString missing = QDir::temp().filePath("logging-preview-no-such-file.json");
  const ProgramRun run = runPreview({"--variables", missing, "--apply"});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_THAT(failureLine(run).toStdString(),
              HasSubstr((missing + ": cannot read: ").toStdString()));
  // Even with --apply a missing file is an error and is not made on the way.
  EXPECT_FALSE(QFile::exists(missing));
}

// The kind of directory entry at path, not following a link.
mode_t entryType(const QString& path) {
  // lstat looks at the entry itself, so a link is reported as S_IFLNK whatever it points to. The
  // mask drops the permission bits and keeps the type; 0, which is no file type, stands for an
  // entry that is missing or cannot be examined.
  struct stat entry {};
  return ::lstat(QFile::encodeName(path).constData(), &entry) == 0 ? entry.st_mode & S_IFMT : 0;
}

// Binding a Unix socket to a path creates an entry of type socket there, and closing the handle
// does not remove it, so the entry stays for the preview to meet without anyone listening on it.
bool makeSocket(const QString& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray name = QFile::encodeName(path);
  // The path needs a terminating zero within sun_path. On Linux that array has 108 bytes, so a
  // name of 107 fits and one of 108 is refused; the zero comes from the address being
  // value-initialised above, as memcpy copies only the name.
  if (name.size() >= static_cast<int>(sizeof(address.sun_path))) {
    return false;
  }
  std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
  const int socketHandle = ::socket(AF_UNIX, SOCK_STREAM, 0);
  // A failed socket call gives -1, on which bind fails too, so this one result covers both steps.
  const bool bound =
      ::bind(socketHandle, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
  ::close(socketHandle);
  return bound;
}

// Within seconds, exit status 1, the input and the reason named, nothing
// printed; the input given as the variables file or as the translation.
void expectInputRefusedAtOnce(const QString& input, const QString& message,
                              const char* option = "--variables", Limit limit = Limit::kNone) {
  // The clock covers the whole process from start to end, start-up included, so the 10 seconds
  // tell a prompt refusal from a run that blocks on its input or reads without end.
  QElapsedTimer clock;
  clock.start();
  const ProgramRun run = runPreview({option, input, "--print"}, limit);
  EXPECT_LT(clock.elapsed(), 10000);
  EXPECT_EQ(run.exitStatus, 1) << run.err.toStdString();
  EXPECT_THAT(failureLine(run).toStdString(), HasSubstr((input + ": " + message).toStdString()));
  // The run asks for --print, so empty standard output shows that the refusal came before any of
  // the document was written there.
  EXPECT_TRUE(run.out.isEmpty());
}

// A kind of directory entry that is not a regular file, with the function that creates it at a
// given path. The same rows serve both as inputs and as the output of the preview.
struct SpecialFileCase {
  const char* label;
  // Makes the entry at path; false when it cannot be made.
  std::function<bool(const QString&)> make;
  // Creating a device node needs a privilege ordinary users do not have; for them the row is
  // skipped and not counted as a failure.
  bool rootOnly;
};

void PrintTo(const SpecialFileCase& row, std::ostream* out) { *out << row.label; }

const SpecialFileCase kSpecialFiles[] = {
    {"Fifo", [](const QString& path) { return ::mkfifo(QFile::encodeName(path), 0600) == 0; },
     false},
    {"Socket", makeSocket, false},
    {"CharacterDevice",
     [](const QString& path) {
       return ::mknod(QFile::encodeName(path), S_IFCHR | 0600, makedev(1, 3)) == 0;
     },
     true},
    {"Folder", [](const QString& path) { return QDir().mkdir(path); }, false},
};

std::string specialFileName(const ::testing::TestParamInfo<SpecialFileCase>& info) {
  return info.param.label;
}

class SpecialFileTest : public ::testing::TestWithParam<SpecialFileCase> {
 protected:
  // A skip or a failed ASSERT in SetUp keeps the test body from running, so the bodies can rely on
  // the entry existing. It is made inside the fixture's own folder, next to the variables file.
  void SetUp() override {
    if (GetParam().rootOnly && geteuid() != 0) {
      GTEST_SKIP() << "only root can make a " << GetParam().label;
    }
    special = QDir(file.folder()).filePath("special");
    ASSERT_TRUE(GetParam().make(special)) << std::strerror(errno);
    // Recorded before the preview runs, so that the output test can tell afterwards whether the
    // entry is still of the same kind.
    type = entryType(special);
  }

  VariablesFixture file;
  QString special;
  mode_t type = 0;
};

using SpecialInputTest = SpecialFileTest;

// Refused before anything is read, at once: a FIFO without a writer would
// block, a device would never end.
TEST_P(SpecialInputTest, RefusedAtOnceWithExitOne) {
  expectInputRefusedAtOnce(special, "cannot read: not a regular file");
}

// The translation goes through the same helper with another option: the same message and the same
// exit status are expected whichever option named the entry.
TEST_P(SpecialInputTest, RefusedAtOnceAsTheTranslation) {
  expectInputRefusedAtOnce(special, "cannot read: not a regular file", "--translation");
}

// Never handed to the loader, which would block on a FIFO.
TEST_P(SpecialInputTest, RefusedAtOnceAsTheModule) {
  // The shared helper does not fit here, because a module that cannot be used ends with status 2
  // instead of 1 and its message puts the path after "cannot load the module".
  QElapsedTimer clock;
  clock.start();
  const ProgramRun run = runPreview({"--variables", file.path(), "--apply", "--module", special});
  EXPECT_LT(clock.elapsed(), 10000);
  EXPECT_EQ(run.exitStatus, 2) << run.err.toStdString();
  EXPECT_THAT(
      failureLine(run).toStdString(),
      HasSubstr(("cannot load the module " + special + ": not a regular file").toStdString()));
  // Despite --apply nothing may be saved once the module has been refused.
  EXPECT_EQ(file.current(), file.original());
}

// This suite and the output suite below are two names for one fixture class, instantiated from one
// table, so a kind of entry added to the table is tried in each role.
INSTANTIATE_TEST_SUITE_P(Entries, SpecialInputTest, ::testing::ValuesIn(kSpecialFiles),
                         specialFileName);

using SpecialOutputTest = SpecialFileTest;

// Here the special entry is where the result should go. A program that writes a new file and
// renames it over the name would succeed on a FIFO, socket or device and destroy it, so success is
// the wrong outcome in this test.
TEST_P(SpecialOutputTest, RefusedAndLeftInPlace) {
  const ProgramRun run = runPreview({"--variables", file.path(), "--output", special, "--apply"});
  EXPECT_EQ(run.exitStatus, 1) << run.err.toStdString();
  EXPECT_THAT(failureLine(run).toStdString(),
              HasSubstr((special + ": cannot write: not a regular file").toStdString()));
  // A rename over the entry would have turned its type into a regular file; an unchanged type
  // shows that it was left alone.
  EXPECT_EQ(entryType(special), type);
  EXPECT_EQ(file.current(), file.original());
}

INSTANTIATE_TEST_SUITE_P(Entries, SpecialOutputTest, ::testing::ValuesIn(kSpecialFiles),
                         specialFileName);

// 1 GiB, that is 1073741824 bytes or the 1024 MiB the messages below speak of. The tests build
// sizes around it, so it has to stay equal to the limit the preview applies.
constexpr qint64 kSizeLimit = qint64(1024) * 1024 * 1024;

// An input that must be refused for what it is or for its size. Either path names something that
// exists on the system and sparseSize plays no part, or path is empty and makeInput creates a file
// of sparseSize bytes.
struct InputCase {
  const char* label;
  // The input named; empty: a file of the size below made for the test.
  const char* path;
  // Made by setting its size: it takes no room on the disk.
  qint64 sparseSize;
  Limit limit;
  const char* message;  // after "<path>: "
};

void PrintTo(const InputCase& row, std::ostream* out) { *out << row.label; }

QString makeInput(const InputCase& input, const QString& folder) {
  // The first character decides: a path that is not empty is used as it is and nothing is created.
  if (*input.path != '\0') {
    return input.path;
  }
  const QString path = QDir(folder).filePath("input.json");
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  // Growing an empty file leaves a hole that reads as zeros, so even a file of 1 TiB is made at
  // once. The file is closed when the function returns, before the preview is started.
  file.resize(input.sparseSize);
  return path;
}

class UnfitInputTest : public ::testing::TestWithParam<InputCase> {
 protected:
  void SetUp() override {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // Just the rows with the small address space are left out under a sanitizer; the size rows
    // without that limit still run there.
    if (GetParam().limit == Limit::kGibibyteOfAddressSpace) {
      GTEST_SKIP() << "a sanitizer's shadow memory needs more address space than the limit";
    }
#endif
  }
};

TEST_P(UnfitInputTest, RefusedWithinSecondsWithExitOne) {
  // A fixture of its own for each test gives makeInput a fresh folder, so the file it creates
  // cannot meet one left by another row.
  VariablesFixture file;
  expectInputRefusedAtOnce(makeInput(GetParam(), file.folder()), GetParam().message, "--variables",
                           GetParam().limit);
}

TEST_P(UnfitInputTest, RefusedWithinSecondsAsTheTranslation) {
  VariablesFixture file;
  expectInputRefusedAtOnce(makeInput(GetParam(), file.folder()), GetParam().message,
                           "--translation", GetParam().limit);
}

// The sizes are 1 << 40 bytes, which is 1 TiB; 1073741825, one byte over the limit; and 268435457,
// one byte over a quarter of the 1 GiB address space. The last is far below the fixed limit, so it
// shows a second bound that depends on the process, and its message gives the address space, not
// the file's size. All these files hold zeros, which are not JSON, so a message about size shows
// that the size was judged before parsing.
INSTANTIATE_TEST_SUITE_P(
    Inputs, UnfitInputTest,
    ::testing::Values(InputCase{"DevZero", "/dev/zero", 0, Limit::kNone,
                                "cannot read: not a regular file"},
                      InputCase{"HugeSparseFile", "", qint64(1) << 40, Limit::kNone,
                                "cannot read: larger than the limit of 1024 MiB"},
                      InputCase{"JustOverTheLimit", "", kSizeLimit + 1, Limit::kNone,
                                "cannot read: larger than the limit of 1024 MiB"},
                      // A quarter of the address space and more: below the
                      // limit, but more than the reading may take.
                      InputCase{"OverAQuarterOfTheAddressSpace", "", kSizeLimit / 4 + 1,
                                Limit::kGibibyteOfAddressSpace,
                                "cannot read: larger than memory allows: 1024 MiB"}),
    [](const ::testing::TestParamInfo<InputCase>& info) { return std::string(info.param.label); });

// Well over what a limit of some MiB would let through, and written back as
// large as that: what the preview writes it reads again.
TEST(PreviewProcessTest, FileOf20MiBIsReadWrittenBackAndReadAgain) {
  VariablesFixture file;
  // 20971520 characters, put in place of the text of one property so that the rest of the document
  // stays as the other tests know it.
  const QByteArray note(20 * 1024 * 1024, 'n');
  file.replace(QByteArray(file.original()).replace(R"("kept as it is")", '"' + note + '"'));
  const ProgramRun apply = runPreview({"--variables", file.path(), "--apply"});
  ASSERT_EQ(apply.exitStatus, 0) << apply.err.toStdString();
  EXPECT_GT(QFileInfo(file.path()).size(), note.size());
  // Without a change there would be no write, and the second run would read the test's own file
  // back instead of one the preview wrote.
  EXPECT_NE(file.current(), file.original()) << "the apply changed nothing";
  const ProgramRun print = runPreview({"--variables", file.path(), "--print"}, Limit::kNone);
  ASSERT_EQ(print.exitStatus, 0) << print.err.toStdString();
  // Index 3 is the last variable, whose note was enlarged. The length of the text is compared, not
  // the text, so that a failure does not print 20 MiB.
  EXPECT_EQ(QJsonDocument::fromJson(print.out.toUtf8())
                .object()
                .value("variables")
                .toArray()
                .at(3)
                .toObject()
                .value("properties")
                .toObject()
                .value("Other:Note")
                .toString()
                .size(),
            note.size());
}

TEST(PreviewProcessTest, OutputThroughALinkReplacesTheFileItNames) {
  VariablesFixture file;
  const QString target = QDir(file.folder()).filePath("target.json");
  const QString link = QDir(file.folder()).filePath("link.json");
  // The target begins as a copy of the variables file, so any difference from the original
  // afterwards was written by the preview.
  ASSERT_TRUE(QFile::copy(file.path(), target));
  ASSERT_TRUE(QFile::link(target, link));
  const ProgramRun run = runPreview({"--variables", file.path(), "--output", link, "--apply"});
  ASSERT_EQ(run.exitStatus, 0) << run.err.toStdString();
  // The type is that of the link itself: had the preview renamed its result over the given name, a
  // regular file would stand here and the target would still hold the old text.
  EXPECT_EQ(entryType(link), static_cast<mode_t>(S_IFLNK));
  QFile written(target);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_NE(written.readAll(), file.original()) << "the apply changed nothing";
}

// The mode and owner a variables file has before it is replaced. The one number in owner is used
// as both user and group.
struct OwnershipCase {
  const char* label;
  mode_t mode;
  // Another user and group than the test's own; -1: the test's own.
  int owner;
  bool rootOnly;
};

void PrintTo(const OwnershipCase& row, std::ostream* out) { *out << row.label; }

// Saving puts a new file in the place of the old one, and a new file takes its mode from the
// program and its owner from the user who runs it. These tests ask that both are carried over from
// the old file.
class ReplacedFileTest : public ::testing::TestWithParam<OwnershipCase> {};

TEST_P(ReplacedFileTest, KeepsTheModeAndOwnerOfTheOldFile) {
  if (GetParam().rootOnly && geteuid() != 0) {
    GTEST_SKIP() << "only root can give a file to another user or write a read-only one";
  }
  VariablesFixture file;
  const QByteArray path = QFile::encodeName(file.path());
  if (GetParam().owner >= 0) {
    ASSERT_EQ(
        ::chown(path, static_cast<uid_t>(GetParam().owner), static_cast<gid_t>(GetParam().owner)),
        0);
  }
  // chmod sets the bits exactly as given, with no umask applied, so the mode compared later is the
  // one in the table.
  ASSERT_EQ(::chmod(path, GetParam().mode), 0);
  const struct stat before = statusOf(file.path());

  const ProgramRun run = runPreview({"--variables", file.path(), "--apply"});
  ASSERT_EQ(run.exitStatus, 0) << run.err.toStdString();
  ASSERT_NE(file.current(), file.original()) << "the apply changed nothing";
  const struct stat after = statusOf(file.path());
  // A different inode shows that a new file took the name. An in-place rewrite would keep mode and
  // owner without any work and also leave a damaged file if it stopped halfway.
  EXPECT_NE(after.st_ino, before.st_ino) << "not replaced";
  // The mask keeps the permission bits and the set-id and sticky bits and drops the file type,
  // which st_mode holds too and the table does not.
  EXPECT_EQ(after.st_mode & 07777, GetParam().mode);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
}

// 0604 lets the owner read and write, the group nothing and others read. It matches neither 0600,
// usual for temporary files, nor 0644, which 0666 becomes under a umask of 022, so it cannot come
// about by chance. The rows with another owner or without write permission need root.
INSTANTIATE_TEST_SUITE_P(Files, ReplacedFileTest,
                         ::testing::Values(OwnershipCase{"UnusualMode", 0604, -1, false},
                                           // Only root writes a file it may not write.
                                           OwnershipCase{"ReadOnly", 0444, -1, true},
                                           OwnershipCase{"OfAnotherUser", 0640, 65534, true},
                                           OwnershipCase{"ReadOnlyOfAnotherUser", 0444, 65534,
                                                         true}),
                         [](const ::testing::TestParamInfo<OwnershipCase>& info) {
                           return std::string(info.param.label);
                         });

TEST(PreviewProcessTest, ApplyThatChangesNothingLeavesTheFileAlone) {
  VariablesFixture file;
  // Every value the pages save is stored already, in a layout of the file's own.
  file.replace(QByteArray(file.original())
                   .replace(R"("Logging:LogData": false, "Alarms)",
                            R"("Logging:LogData": false, "Logging:LogEvents": true, "Alarms)"));
  // A whole number of seconds far in the past: it survives a file system that stores no fractions,
  // and any rewrite would replace it with the present time.
  const QDateTime longAgo = QDateTime::fromSecsSinceEpoch(1000000000);
  {
    // The braces around this part close the file before the preview starts. QFile can set a file's
    // time only while the file is open.
    QFile touched(file.path());
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    ASSERT_TRUE(touched.setFileTime(longAgo, QFileDevice::FileModificationTime));
  }
  const ProgramRun run = runPreview({"--variables", file.path(), "--apply"});
  ASSERT_EQ(run.exitStatus, 0) << run.err.toStdString();
  // The fixture's original() follows replace(), so this compares with the text prepared above and
  // not with the one the fixture began with.
  EXPECT_EQ(file.current(), file.original());
  // The contents alone could not tell a file left alone from one rewritten with the same bytes;
  // the modification time can.
  EXPECT_EQ(QFileInfo(file.path()).lastModified(), longAgo);
}

TEST(PreviewProcessTest, FailedScreenshotWriteIsExitOneAndLeavesNoFile) {
  VariablesFixture file;
  // The folder does not exist yet; the preview makes it. A file size limit stops the writing of
  // data but not the creation of folders or empty files, so the run gets as far as the first
  // picture.
  const QString shots = QDir(file.folder()).filePath("shots");
  const ProgramRun run =
      runPreview({"--variables", file.path(), "--screenshot", shots}, Limit::kNoFileSize);
  EXPECT_EQ(run.exitStatus, 1) << run.err.toStdString();
  EXPECT_THAT(failureLine(run).toStdString(),
              HasSubstr((QDir(shots).filePath("01-Tank.Level.png") +
                         ": cannot write the screenshot: File too large")
                            .toStdString()));
  // Opening a file creates it before the first byte is written, so an empty or partial picture
  // would remain unless it is removed after the failure.
  EXPECT_EQ(QDir(shots).entryList(QDir::Files), QStringList());
}

TEST(PreviewProcessTest, ScreenshotReplacesAPlantedLinkAndNotTheFileItNames) {
  VariablesFixture file;
  const QString shots = QDir(file.folder()).filePath("shots");
  // Made in advance, because the link has to be in place under the first picture's name before the
  // preview arrives there.
  ASSERT_TRUE(QDir().mkdir(shots));
  const QString shot = QDir(shots).filePath("01-Tank.Level.png");
  // The link points at the variables file: a picture written through it would overwrite the very
  // data the run was told only to show. This differs from --output, where a link is followed on
  // purpose.
  ASSERT_TRUE(QFile::link(file.path(), shot));
  const ProgramRun run = runPreview({"--variables", file.path(), "--screenshot", shots});
  ASSERT_EQ(run.exitStatus, 0) << run.err.toStdString();
  EXPECT_EQ(file.current(), file.original());
  EXPECT_EQ(entryType(shot), static_cast<mode_t>(S_IFREG));
  // A null image means the file could not be decoded, so this checks that a complete picture
  // replaced the link.
  EXPECT_FALSE(QImage(shot).isNull());
}

struct ModuleCase {
  const char* label;
  const char* module;
  const char* message;
};

void PrintTo(const ModuleCase& row, std::ostream* out) { *out << row.label; }

// The module is judged before any saving, so each of these runs passes --apply and still expects
// the variables file unchanged.
class ModuleFailureTest : public ::testing::TestWithParam<ModuleCase> {};

TEST_P(ModuleFailureTest, OneLineAndExitStatusTwo) {
  VariablesFixture file;
  const ProgramRun run =
      runPreview({"--variables", file.path(), "--apply", "--module", GetParam().module});
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_THAT(failureLine(run).toStdString(), HasSubstr(GetParam().message));
  EXPECT_EQ(file.current(), file.original());
}

// The rows follow the steps of taking a module into use: the library cannot be opened at all, it
// opens but lacks the entry point, and the entry point is there but yields no page. Each has its
// own message and all share status 2.
INSTANTIATE_TEST_SUITE_P(
    Modules, ModuleFailureTest,
    ::testing::Values(ModuleCase{"Missing", "/nonexistent/logging.so", "cannot load the module"},
                      ModuleCase{"NoEntryPoint", LOGGING_TASKALLOC_PATH, "has no GetInterface"},
                      ModuleCase{"NoPage", LOGGING_NULL_PAGE_MODULE_PATH, "offers no page"}),
    [](const ::testing::TestParamInfo<ModuleCase>& info) { return std::string(info.param.label); });

TEST(PreviewProcessTest, ApplyWritesWhatPrintShowsAndEveryPageSaved) {
  VariablesFixture file;
  const ProgramRun run = runPreview({"--variables", file.path(), "--apply", "--print"});
  ASSERT_EQ(run.exitStatus, 0) << run.err.toStdString();
  const QJsonObject printed = QJsonDocument::fromJson(run.out.toUtf8()).object();
  // Both sides are parsed before they are compared, so key order and white space do not matter
  // here; the test on spelling further down compares bytes.
  EXPECT_EQ(printed, file.read());
  // Every variable's page saved with the group as the file had it.
  EXPECT_EQ(file.variable("Tank.Level")["properties"].toObject()["Logging:LogEvents"],
            QJsonValue(true));
  // A property that belongs to no logging page has to come through unchanged. JSON has no number
  // for infinity, which is why the value is an object around a text.
  EXPECT_EQ(file.variable("Recipe.Header")["properties"].toObject()["Alarms:Limit"],
            QJsonValue(QJsonObject{{"double", "inf"}}));
  // This variable is outside the Logging group: its page runs as well but must add neither the
  // group nor a logging property.
  EXPECT_EQ(file.variable("Station.Code")["groups"].toArray(), QJsonArray());
  EXPECT_EQ(file.variable("Station.Code")["properties"].toObject(),
            (QJsonObject{{"Other:Note", "kept as it is"}}));
}

// A dry run prints the variables as the run would write them, the pages'
// changes in, and writes nothing.
TEST(PreviewProcessTest, DryRunPrintsWhatApplyWrites) {
  VariablesFixture file;
  file.replace(R"({"dataTypes": [{"name": "Float64", "kind": 1}],
    "variables": [{"name": "A", "dataType": "Float64", "groups": ["Logging"]}]})");
  const ProgramRun dry = runPreview({"--variables", file.path(), "--dry-run", "--print"});
  ASSERT_EQ(dry.exitStatus, 0) << dry.err.toStdString();
  EXPECT_EQ(file.current(), file.original());
  const ProgramRun applied = runPreview({"--variables", file.path(), "--apply"});
  ASSERT_EQ(applied.exitStatus, 0) << applied.err.toStdString();
  ASSERT_NE(file.current(), file.original()) << "the page changed nothing";
  EXPECT_EQ(dry.out.toUtf8(), file.current());
}

TEST(PreviewProcessTest, OutputOptionLeavesTheVariablesFileAlone) {
  VariablesFixture file;
  const QString output = QDir(file.folder()).filePath("out.json");
  const ProgramRun run = runPreview({"--variables", file.path(), "--output", output, "--apply"});
  ASSERT_EQ(run.exitStatus, 0) << run.err.toStdString();
  // Checked together with the next line: the result has to go to the named file and nowhere else,
  // and the notice on standard error has to name that file too.
  EXPECT_EQ(file.current(), file.original());
  EXPECT_TRUE(QFile::exists(output));
  EXPECT_THAT(run.err.toStdString(), HasSubstr(("saved: " + output).toStdString()));
}

TEST(PreviewProcessTest, ScreenshotOfTheDialogForEachVariable) {
  VariablesFixture file;
  const QString shots = QDir(file.folder()).filePath("shots");
  const ProgramRun run = runPreview({"--variables", file.path(), "--screenshot", shots});
  ASSERT_EQ(run.exitStatus, 0) << run.err.toStdString();
  const QStringList names = QDir(shots).entryList({"*.png"}, QDir::Files, QDir::Name);
  // The number in front is the variable's place in the file, from 1 and padded to two digits, so
  // that sorting by name gives the order of the variables.
  EXPECT_EQ(names, (QStringList{"01-Tank.Level.png", "02-Batch.Comment.png", "03-Recipe.Header.png",
                                "04-Station.Code.png"}));
  for (const QString& name : names) {
    const QImage image(QDir(shots).filePath(name));
    // An image that cannot be read has width and height 0, so these bounds also fail for a damaged
    // picture.
    EXPECT_GE(image.width(), 300) << name.toStdString();
    EXPECT_GE(image.height(), 200) << name.toStdString();
    EXPECT_THAT(run.err.toStdString(), HasSubstr(QDir(shots).filePath(name).toStdString()));
  }
  // Screenshots alone save nothing.
  EXPECT_EQ(file.current(), file.original());
}

// A translation to start with and what the run then reports. An empty text leaves the option out
// altogether, since an empty value for it is a usage error.
struct TranslationCase {
  const char* label;
  const char* translation;  // empty: none
  int exitStatus;
  const char* message;
};

void PrintTo(const TranslationCase& row, std::ostream* out) { *out << row.label; }

class TranslationTest : public ::testing::TestWithParam<TranslationCase> {};

TEST_P(TranslationTest, TranslatorIsInPlaceBeforeThePageIsMade) {
  VariablesFixture file;
  QStringList arguments{"--variables", file.path(), "--apply"};
  // Passing the option with an empty value would end the run with status 64, so the row without a
  // translation has to drop the option itself.
  if (*GetParam().translation != '\0') {
    arguments << "--translation" << GetParam().translation;
  }
  const ProgramRun run = runPreview(arguments);
  EXPECT_EQ(run.exitStatus, GetParam().exitStatus) << run.err.toStdString();
  // The whole of standard error is searched, not just the last line, because the line naming the
  // page comes early in a run that succeeds.
  EXPECT_THAT(run.err.toStdString(), HasSubstr(GetParam().message));
}

// The page's name shows whether the translator came first: a page made before it would still call
// itself "Logging" in the German row. The module serves as a file that exists, is regular and can
// be read but holds no translation, so it passes the checks of the file and fails at loading.
INSTANTIATE_TEST_SUITE_P(
    Languages, TranslationTest,
    ::testing::Values(TranslationCase{"None", "", 0, "page \"Logging\" from "},
                      TranslationCase{"German", LOGGING_TRANSLATION_PATH, 0,
                                      "page \"Protokollierung\" from "},
                      TranslationCase{"Missing", "/nonexistent/de.qm", 1,
                                      "/nonexistent/de.qm: cannot read: No "
                                      "such file or directory"},
                      TranslationCase{"Folder", "/", 1, "/: cannot read: not a regular file"},
                      TranslationCase{"NotATranslation", LOGGING_MODULE_PATH, 1,
                                      ": cannot load the translation: not a "
                                      "Qt translation (.qm) file"}),
    [](const ::testing::TestParamInfo<TranslationCase>& info) {
      return std::string(info.param.label);
    });

TEST(PreviewProcessTest, EmbeddedSampleHasEveryKindOfVariable) {
  // With no --variables the preview falls back on the sample it carries, and --print shows that
  // sample as JSON.
  const ProgramRun run = runPreview({"--print"});
  ASSERT_EQ(run.exitStatus, 0) << run.err.toStdString();
  const QJsonObject sample = QJsonDocument::fromJson(run.out.toUtf8()).object();
  // Types by name, so that each variable's dataType can be looked up below. The lookup uses at(),
  // which throws for a name not in the list; a sample that refers to an unknown type therefore
  // fails the test instead of being counted as some default.
  std::map<QString, QJsonObject> types;
  for (const QJsonValue& type : sample["dataTypes"].toArray()) {
    types[type["name"].toString()] = type.toObject();
  }
  std::set<QString> seen;
  for (const QJsonValue& variable : sample["variables"].toArray()) {
    const QJsonObject type = types.at(variable["dataType"].toString());
    const int kind = type["kind"].toInt();
    // customOnly is asked first, so a type with that flag counts as "custom only" whatever its
    // kind. Without the flag, kind 1 is numeric, kind 11 a string and any other number a custom
    // kind: a plain type of kind 20, for example, gives "custom kind".
    seen.insert(type["customOnly"].toBool() ? "custom only"
                : kind == 1                 ? "numeric"
                : kind == 11                ? "string"
                                            : "custom kind");
  }
  // A set ignores how often a kind occurs, so further variables can join the sample freely as long
  // as none of the four kinds disappears.
  EXPECT_EQ(seen, (std::set<QString>{"numeric", "string", "custom kind", "custom only"}));
}

// The arguments come from a function because the fixture's path is known only when the test runs,
// while the table is built before that.
struct UsageCase {
  const char* label;
  std::function<QStringList(const VariablesFixture&)> arguments;
  const char* message;
};

void PrintTo(const UsageCase& row, std::ostream* out) { *out << row.label; }

class UsageTest : public ::testing::TestWithParam<UsageCase> {};

TEST_P(UsageTest, RefusedWithTheUsageAndAStatusOfItsOwn) {
  VariablesFixture file;
  const ProgramRun run = runPreview(GetParam().arguments(file));
  // A status apart from 1 and 2 lets a script tell its own mistake in the call from a failing file
  // or module.
  EXPECT_EQ(run.exitStatus, 64) << run.err.toStdString();
  EXPECT_THAT(failureLine(run).toStdString(), HasSubstr(GetParam().message));
  EXPECT_THAT(run.err.toStdString(), HasSubstr("Usage: "));
  // This text is from the list of options, so the full help is expected after the error and not
  // just one usage line.
  EXPECT_THAT(run.err.toStdString(), HasSubstr("--variables <FILE>"));
  // Most rows include --apply with a valid file, so this shows that a bad command line stops the
  // run before anything is saved.
  EXPECT_EQ(file.current(), file.original());
  EXPECT_TRUE(run.out.isEmpty());
}

// An empty value is what a script passes when it quotes a variable that is not set. Taken as
// "option not given", an empty --output would make the preview overwrite the variables file, and
// so it has to be an error. "--aply" is misspelt on purpose; the parser reports the name without
// its dashes.
INSTANTIATE_TEST_SUITE_P(
    Arguments, UsageTest,
    ::testing::Values(
        UsageCase{"Positional",
                  [](const VariablesFixture& file) {
                    return QStringList{file.path(), "--apply"};
                  },
                  "unexpected argument \""},
        UsageCase{"EmptyVariables",
                  [](const VariablesFixture&) {
                    return QStringList{"--variables", "", "--apply"};
                  },
                  "--variables needs a value"},
        UsageCase{"EmptyOutput",
                  [](const VariablesFixture& file) {
                    return QStringList{"--variables", file.path(), "--output", "", "--apply"};
                  },
                  "--output needs a value"},
        UsageCase{"EmptyModule",
                  [](const VariablesFixture& file) {
                    return QStringList{"--variables", file.path(), "--module", "", "--apply"};
                  },
                  "--module needs a value"},
        UsageCase{"EmptyTranslation",
                  [](const VariablesFixture& file) {
                    return QStringList{"--variables", file.path(), "--translation", "", "--apply"};
                  },
                  "--translation needs a value"},
        UsageCase{"EmptyScreenshot",
                  [](const VariablesFixture& file) {
                    return QStringList{"--variables", file.path(), "--screenshot", ""};
                  },
                  "--screenshot needs a value"},
        UsageCase{"UnknownOption",
                  [](const VariablesFixture& file) {
                    return QStringList{"--variables", file.path(), "--aply"};
                  },
                  "Unknown option 'aply'"}),
    [](const ::testing::TestParamInfo<UsageCase>& info) { return std::string(info.param.label); });

// A run that must work without a display, with its expected status and a piece of its output.
struct NoDisplayCase {
  const char* label;
  std::function<QStringList(const VariablesFixture&)> arguments;
  int exitStatus;
  const char* said;  // on standard output and error together
};

void PrintTo(const NoDisplayCase& row, std::ostream* out) { *out << row.label; }

class NoDisplayTest : public ::testing::TestWithParam<NoDisplayCase> {};

// Whatever opens no window runs where there is no display at all.
TEST_P(NoDisplayTest, RunsWithoutAWindowAsWithOne) {
  VariablesFixture file;
  const ProgramRun run = runPreview(GetParam().arguments(file), Limit::kNoDisplay);
  EXPECT_EQ(run.exitStatus, GetParam().exitStatus) << run.err.toStdString();
  // The two streams are joined because the rows report in different places: the saving notices go
  // to standard error, while the printed document goes to standard output.
  EXPECT_THAT((run.out + run.err).toStdString(), HasSubstr(GetParam().said));
}

// The screenshot row is the telling one, as drawing a page needs a platform plugin even though no
// window is shown. The last row shows that a usage error keeps its status 64 here and is not
// overtaken by a failure to find a display.
INSTANTIATE_TEST_SUITE_P(
    Runs, NoDisplayTest,
    ::testing::Values(
        NoDisplayCase{"Apply",
                      [](const VariablesFixture& file) {
                        return QStringList{"--variables", file.path(), "--apply"};
                      },
                      0, "saved: "},
        NoDisplayCase{"DryRun",
                      [](const VariablesFixture& file) {
                        return QStringList{"--variables", file.path(), "--dry-run"};
                      },
                      0, "dry run: nothing written"},
        NoDisplayCase{"Print",
                      [](const VariablesFixture& file) {
                        return QStringList{"--variables", file.path(), "--print"};
                      },
                      0, "\"variables\""},
        NoDisplayCase{"Screenshot",
                      [](const VariablesFixture& file) {
                        return QStringList{"--variables", file.path(), "--screenshot",
                                           file.folder() + "/shots"};
                      },
                      0, "screenshot: "},
        NoDisplayCase{"Help", [](const VariablesFixture&) { return QStringList{"--help"}; }, 0,
                      "--variables <FILE>"},
        NoDisplayCase{"HelpWithQtsOwnOptions",
                      [](const VariablesFixture&) { return QStringList{"--help-all"}; }, 0,
                      "--platform"},
        NoDisplayCase{"Version", [](const VariablesFixture&) { return QStringList{"--version"}; },
                      0, "logging-page-preview " LOGGING_PROJECT_VERSION},
        NoDisplayCase{"Usage",
                      [](const VariablesFixture& file) { return QStringList{file.path()}; }, 64,
                      "unexpected argument"}),
    [](const ::testing::TestParamInfo<NoDisplayCase>& info) {
      return std::string(info.param.label);
    });

// As help2man reads it: the program's name and the project's version.
TEST(PreviewProcessTest, VersionIsTheNameAndTheProjectsVersionOnOneLine) {
  const ProgramRun run = runPreview({"--version"});
  EXPECT_EQ(run.exitStatus, 0) << run.err.toStdString();
  // Compared in full, so a second line or a missing newline fails. The version macro has to be a
  // string literal, since it is joined to the texts beside it at compile time.
  EXPECT_EQ(run.out.toStdString(), "logging-page-preview " LOGGING_PROJECT_VERSION "\n");
}

// One row of the documented list. The meaning is compared word for word with the help and the
// manual page, so rewording either means rewording the table with it.
struct ExitStatusCase {
  int status;
  const char* meaning;
};

void PrintTo(const ExitStatusCase& exit, std::ostream* out) {
  *out << exit.status << " " << exit.meaning;
}

// The exit statuses of the preview's documentation.
constexpr ExitStatusCase kExitStatuses[] = {
    {0, "success"},
    {1, "a file or standard output cannot be read, parsed or written"},
    {2, "the module cannot be loaded, has no GetInterface or offers no page"},
    {3, "a page operation threw an exception"},
    {64, "a command line it does not take (EX_USAGE)"},
};

class ExitStatusTest : public ::testing::TestWithParam<ExitStatusCase> {};

TEST_P(ExitStatusTest, ListedUnderExitStatusInTheHelp) {
  const ProgramRun run = runPreview({"--help"});
  ASSERT_EQ(run.exitStatus, 0) << run.err.toStdString();
  // The first section is everything after the heading, the second cuts that off at the next blank
  // line, so only the lines of this list remain.
  const QString statuses = run.out.section("Exit status:\n", 1).section("\n\n", 0, 0);
  // The status is left-aligned in two columns: 0 gives two spaces, "0", three spaces and
  // "success", while 64 has two spaces after it. A whole line must match, so extra words or a line
  // broken in two do not pass.
  EXPECT_THAT(statuses.split('\n'),
              ::testing::Contains(QStringLiteral("  %1  %2")
                                      .arg(GetParam().status, -2)
                                      .arg(QString::fromUtf8(GetParam().meaning))))
      << run.out.toStdString();
}

#ifdef LOGGING_MAN_PAGE_PATH
// An unreadable page gives an empty text, in which none of the expected entries is found, so the
// tests that use it fail instead of passing unseen.
QString manualPage() {
  QFile page(QStringLiteral(LOGGING_MAN_PAGE_PATH));
  return page.open(QIODevice::ReadOnly) ? QString::fromUtf8(page.readAll()) : QString();
}

TEST_P(ExitStatusTest, ListedUnderExitStatusInTheManualPage) {
  // The part wanted runs from the heading to the next line that starts with .SH or .SS. In
  // multiline mode ^ matches at each line start; without it the cut would never be made and text
  // from later sections could satisfy the check.
  const QString page = manualPage();
  // Up to the next section, each line ended.
  const QString statuses =
      page.section(QStringLiteral(".SS \"Exit status:\"\n"), 1)
          .section(QRegularExpression("^\\.S[HS] ", QRegularExpression::MultilineOption), 0, 0);
  // Each status is a tagged paragraph: .TP, the number on a line of its own, then the meaning. The
  // newline at the end keeps a longer sentence that merely starts with the expected one from
  // matching.
  EXPECT_THAT(statuses.toStdString(), HasSubstr(QStringLiteral(".TP\n%1\n%2\n")
                                                    .arg(GetParam().status)
                                                    .arg(QString::fromUtf8(GetParam().meaning))
                                                    .toStdString()))
      << page.toStdString();
}

// help2man writes an option as "\fB\-\-name\fR", every hyphen escaped.
TEST(ManualPageTest, ListsEveryOptionOfTheHelp) {
  const ProgramRun run = runPreview({"--help"});
  ASSERT_EQ(run.exitStatus, 0) << run.err.toStdString();
  const QString page = manualPage();
  const QString options = page.section(QStringLiteral(".SH OPTIONS\n"), 1);
  QStringList listed;
  // An option line has exactly two spaces, perhaps a short form such as "-h, ", and then the long
  // name, which is captured without its dashes. The description lines below it are indented
  // further and do not match, so an option mentioned there is not taken for a listed one.
  QRegularExpressionMatchIterator found =
      QRegularExpression(R"(^  (?:-\w, )?--([\w-]+))", QRegularExpression::MultilineOption)
          .globalMatch(run.out);
  while (found.hasNext()) {
    const QString name = found.next().captured(1);
    listed.append(name);
    // For dry-run the text looked for is \fB\-\-dry\-run\fR. The name is copied first because
    // replace changes the string it is called on, and the copy keeps the name itself as it was
    // listed.
    EXPECT_THAT(
        options.toStdString(),
        HasSubstr(("\\fB\\-\\-" + QString(name).replace("-", "\\-") + "\\fR").toStdString()));
  }
  // If the pattern stopped matching the help, the loop above would run zero times and check
  // nothing; the names required here catch that.
  EXPECT_THAT(listed, ::testing::IsSupersetOf({"help", "version", "module", "variables", "output",
                                               "translation", "manager-tool", "screenshot", "apply",
                                               "dry-run", "print"}));
}
#endif

// The same rows run through the test on the help and, where a manual page is built, the one on
// that page as well. The status is part of the test's name, so it must not occur twice in the
// table.
INSTANTIATE_TEST_SUITE_P(Statuses, ExitStatusTest, ::testing::ValuesIn(kExitStatuses),
                         [](const ::testing::TestParamInfo<ExitStatusCase>& info) {
                           return "Status" + std::to_string(info.param.status);
                         });

TEST(PreviewProcessTest, PrintToAFullDeviceIsAFailure) {
  // On Linux every write to this device fails as on a full disk, which makes it a way to test that
  // output lost at the end of a pipe or redirection is noticed.
  if (!QFileInfo::exists("/dev/full")) {
    GTEST_SKIP() << "no /dev/full on this system";
  }
  VariablesFixture file;
  // The third argument sends the standard output to the device; the limit is spelled out only
  // because it stands before it.
  const ProgramRun run =
      runPreview({"--variables", file.path(), "--print"}, Limit::kNone, "/dev/full");
  EXPECT_EQ(run.exitStatus, 1) << run.err.toStdString();
  EXPECT_THAT(failureLine(run).toStdString(), HasSubstr("standard output: cannot write: "));
}

// The module as a copy spoilt by one change.
struct DamageCase {
  const char* label;
  // Changes the module's bytes in memory, so the module on disk that the other tests use is not
  // touched.
  std::function<void(QByteArray&)> damage;
};

void PrintTo(const DamageCase& row, std::ostream* out) { *out << row.label; }

// The program header of the loadable segment that reaches furthest into the file.
Elf64_Phdr* lastLoadSegment(QByteArray& bytes) {
  // The bytes are read as a 64-bit ELF file in the machine's own byte order. data() gives the
  // array its own copy if it was shared, so writes through the result change just this array, and
  // the pointer holds until the array is next resized.
  auto* header = reinterpret_cast<Elf64_Ehdr*>(bytes.data());
  auto* segments = reinterpret_cast<Elf64_Phdr*>(bytes.data() + header->e_phoff);
  Elf64_Phdr* last = nullptr;
  for (int index = 0; index < header->e_phnum; ++index) {
    // Segments are compared by the offset at which they start, and on equal offsets the earlier
    // one stays. Without any loadable segment the result is null, so callers need a module that
    // has at least one.
    if (segments[index].p_type == PT_LOAD &&
        (last == nullptr || segments[index].p_offset > last->p_offset)) {
      last = &segments[index];
    }
  }
  return last;
}

// Builds a row that cuts the module short. The function gets the full size and returns the size to
// keep, so a row can ask for a fixed length or a share of the whole; the lambda holds its own copy
// of it, as it runs long after this function has returned.
DamageCase truncatedTo(const char* label, std::function<int(int)> length) {
  return DamageCase{label, [length](QByteArray& bytes) { bytes.truncate(length(bytes.size())); }};
}

class DamagedModuleTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedModuleTest, RefusedBeforeLoadingWithExitStatusTwo) {
  QFile original(LOGGING_MODULE_PATH);
  ASSERT_TRUE(original.open(QIODevice::ReadOnly));
  QByteArray bytes = original.readAll();
  // Makes sure that the fixed lengths in the table, 2000 bytes at most, really shorten the file
  // and that there is a header to change.
  ASSERT_GT(bytes.size(), 4096);
  GetParam().damage(bytes);
  VariablesFixture file;
  const QString damaged = QDir(file.folder()).filePath("logging.so");
  // The damaged copy goes into the fixture's folder under a usual library name, so nothing but its
  // contents can be a reason to refuse it.
  ASSERT_TRUE(writeFile(damaged, bytes));

  const ProgramRun run = runPreview({"--variables", file.path(), "--apply", "--module", damaged});
  // An exit status at all is part of the point: mapping a file that is shorter than its headers
  // claim can end a process by a signal inside the loader, so the damage has to be found before
  // loading.
  EXPECT_EQ(run.exitStatus, 2) << run.err.toStdString();
  EXPECT_THAT(
      failureLine(run).toStdString(),
      HasSubstr(("cannot load the module " + damaged + ": truncated or corrupt: ").toStdString()));
  EXPECT_EQ(file.current(), file.original());
}

// A 64-bit ELF header is 64 bytes long, so 32 cuts through it and 64 leaves it whole with none of
// the tables it points to. Cutting off the last byte is the smallest loss there is. The remaining
// rows keep the length and change one statement in the headers, so a check of the size alone would
// not find them.
INSTANTIATE_TEST_SUITE_P(
    Modules, DamagedModuleTest,
    ::testing::Values(truncatedTo("Empty", [](int) { return 0; }),
                      truncatedTo("HalfAHeader", [](int) { return 32; }),
                      truncatedTo("HeaderOnly", [](int) { return 64; }),
                      truncatedTo("First2000Bytes", [](int) { return 2000; }),
                      truncatedTo("Half", [](int size) { return size / 2; }),
                      truncatedTo("AllButTheLastByte", [](int size) { return size - 1; }),
                      DamageCase{"NotElf", [](QByteArray& bytes) { bytes[1] = 'X'; }},
                      DamageCase{"ProgramHeadersPastTheEnd",
                                 [](QByteArray& bytes) {
                                   // The table now starts exactly where the file ends, so already
                                   // its first entry lies outside.
                                   reinterpret_cast<Elf64_Ehdr*>(bytes.data())->e_phoff =
                                       static_cast<Elf64_Off>(bytes.size());
                                 }},
                      DamageCase{"SectionHeadersPastTheEnd",
                                 [](QByteArray& bytes) {
                                   // 65535 section headers of 64 bytes each would take 4194240
                                   // bytes, almost 4 MiB from where the table starts.
                                   reinterpret_cast<Elf64_Ehdr*>(bytes.data())->e_shnum = 0xffff;
                                 }},
                      DamageCase{"SegmentPastTheEnd",
                                 [](QByteArray& bytes) {
                                   // A segment that starts beyond offset 0 and claims as many
                                   // bytes as the whole file has must reach past the end.
                                   Elf64_Phdr* segment = lastLoadSegment(bytes);
                                   segment->p_filesz = static_cast<Elf64_Xword>(bytes.size());
                                   // The size in memory is raised along with the size in the file,
                                   // so that the segment breaks only the rule on the file's end.
                                   // The row after this one breaks the other rule, that a segment
                                   // may not be larger in the file than in memory, by adding 65536
                                   // to the first size alone.
                                   segment->p_memsz = segment->p_filesz;
                                 }},
                      DamageCase{
                          "SegmentLargerInTheFileThanInMemory",
                          [](QByteArray& bytes) { lastLoadSegment(bytes)->p_filesz += 1 << 16; }}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.label); });

// What the throwing module's page does at load, for the runs while it lives.
class ThrowingPageAction {
 public:
  // Set in the test's own environment, from which the preview inherits it. The object therefore
  // has to exist before runPreview is called and until it returns.
  explicit ThrowingPageAction(const QByteArray& action) {
    qputenv("LOGGING_THROWING_PAGE", action);
  }
  // Removes the variable, so that a later test in the same process finds the module's default
  // behaviour again.
  ~ThrowingPageAction() { qunsetenv("LOGGING_THROWING_PAGE"); }
  // A copy would remove the variable at its own end while the first object still counts on it.
  ThrowingPageAction(const ThrowingPageAction&) = delete;
  ThrowingPageAction& operator=(const ThrowingPageAction&) = delete;
};

struct PageFailureCase {
  const char* label;
  const char* action;  // null: the page throws an int
  int exitStatus;
  const char* said;
};

void PrintTo(const PageFailureCase& failure, std::ostream* out) { *out << failure.label; }

class PageFailureTest : public ::testing::TestWithParam<PageFailureCase> {};

// A page that fails at load ends the run with what it threw, told as the
// page's, not as the file's: memory that runs out in a page while the file
// is read names no place of the file. Nothing is written.
TEST_P(PageFailureTest, EndsTheRunAsThePagesFailureAndWritesNothing) {
  VariablesFixture file;
  std::optional<ThrowingPageAction> action;
  if (GetParam().action != nullptr) {
    action.emplace(GetParam().action);
  }
  const ProgramRun run = runPreview(
      {"--variables", file.path(), "--apply", "--module", LOGGING_THROWING_PAGE_MODULE_PATH});
  EXPECT_EQ(run.exitStatus, GetParam().exitStatus) << run.err.toStdString();
  EXPECT_EQ(failureLine(run), QStringLiteral("logging-page-preview: ") + GetParam().said);
  EXPECT_EQ(file.current(), file.original());
}

INSTANTIATE_TEST_SUITE_P(
    Failures, PageFailureTest,
    ::testing::Values(PageFailureCase{"NoStandardType", nullptr, 3,
                                      "the page threw an exception of unknown type"},
                      PageFailureCase{"Standard", "standard", 3,
                                      "the page failed: the page's own failure"},
                      PageFailureCase{"OutOfMemory", "memory", 1, "not enough memory"}),
    [](const ::testing::TestParamInfo<PageFailureCase>& info) {
      return std::string(info.param.label);
    });

// The file is seen before the first page loads; a change made while the pages
// run is someone else's, kept, and the run fails.
TEST(PreviewProcessTest, ApplyOverAFileChangedWhileThePagesRanWritesNothingWithStatusOne) {
  VariablesFixture file;
  // The action carries the path of the variables file, to which the module's page then adds a line
  // each time it is loaded, standing in for another program that writes while the preview runs.
  const ThrowingPageAction action("append:" + QFile::encodeName(file.path()));
  const ProgramRun run = runPreview(
      {"--variables", file.path(), "--apply", "--module", LOGGING_THROWING_PAGE_MODULE_PATH});
  EXPECT_EQ(run.exitStatus, 1) << run.err.toStdString();
  EXPECT_EQ(failureLine(run), "logging-page-preview: " + file.path() +
                                  ": changed since the preview read it; nothing written, so "
                                  "that the change is not lost");
  // The notice of success must not appear next to the error, since a script may look for it.
  EXPECT_FALSE(run.err.contains("saved:")) << run.err.toStdString();
  // The fixture has four variables and so four pages, each of which added one newline. Exactly
  // these four at the end mean that the other writer's text was kept and nothing of the preview's
  // was written.
  EXPECT_EQ(file.current(), file.original() + QByteArray(4, '\n'))
      << "not theirs, one line per page";
}

// Values under "Logging" in a variable without the group: the page of such a
// variable saves with the group off, which must not delete them unasked.
TEST(PreviewProcessTest, ApplyKeepsLoggingValuesOfAVariableWithoutTheGroup) {
  VariablesFixture file;
  QByteArray bytes = file.original();
  // The two logging properties are given to the last variable, whose list of groups is empty; the
  // other texts stay as in the fixture.
  bytes.replace(R"("properties": {"Other:Note": "kept as it is"})",
                R"("properties": {"Other:Note": "kept as it is", "Logging:LogData": false,)"
                R"( "Logging:Deadband": 0.3})");
  file.replace(bytes);
  const ProgramRun run = runPreview({"--variables", file.path(), "--apply"});
  ASSERT_EQ(run.exitStatus, 0) << run.err.toStdString();
  const QJsonObject saved = file.variable("Station.Code");
  // The group must not be switched on because such values exist, and the values must not go
  // because the group is off: both halves stay exactly as they were found.
  EXPECT_EQ(saved["groups"].toArray(), QJsonArray());
  EXPECT_EQ(saved["properties"].toObject(), (QJsonObject{{"Other:Note", "kept as it is"},
                                                         {"Logging:LogData", false},
                                                         {"Logging:Deadband", 0.3}}));
}

// A variable nobody edits keeps its numbers as spelt, and the file stays
// whole, while another one gains a value on load.
TEST(PreviewProcessTest, ApplyKeepsTheSpellingOfEveryValueItDidNotChange) {
  VariablesFixture file;
  QByteArray bytes = file.original();
  // Each number would change if it were read as a double and printed again: 0e100 would become 0,
  // the long decimal 0.1 and 1E2 100. The large one is the greatest finite double, which must
  // still be accepted, and -0 could lose its sign.
  bytes.replace(R"("properties": {"Other:Note": "kept as it is"})",
                R"("properties": {"N:a": 0e100, "N:b": 1.7976931348623157e308,)"
                R"( "N:c": 0.10000000000000000555, "N:d": -0, "N:e": 1E2})");
  file.replace(bytes);
  const ProgramRun run = runPreview({"--variables", file.path(), "--apply"});
  ASSERT_EQ(run.exitStatus, 0) << run.err.toStdString();
  // The bytes are compared, not the parsed values, since parsing would hide a change of spelling.
  // The expected text is the input with the one property that the third variable gains on load
  // inserted, so everything else, white space included, must be identical.
  EXPECT_EQ(file.current().toStdString(),
            bytes
                .replace(R"("Alarms:Limit": {"double": "inf"}})",
                         R"("Alarms:Limit": {"double": "inf"}, "Logging:LogEvents": true})")
                .toStdString());
}

}  // namespace

// Headless saving tells every change on standard error, one line each; a dry
// run tells the same and writes nothing.
class ChangeLinesTest : public ::testing::TestWithParam<bool> {};

TEST_P(ChangeLinesTest, EveryChangeOneLineAndTheFileWrittenOnlyWithoutDryRun) {
  // true means a dry run. Both modes share the input and the expected lines, which is how the test
  // holds them to telling the same.
  const bool dryRun = GetParam();
  VariablesFixture file;
  QByteArray bytes = file.original();
  // Gives the first variable a number that the page does not store as written, so that there is a
  // changed value to report beside the added one.
  bytes.replace(R"("Logging:Deadband": 0.05)", R"("Logging:Deadband": 0.7)");
  file.replace(bytes);
  const QStringList filesBefore = QDir(file.folder()).entryList(QDir::Files);

  // The option is the only difference between the two modes.
  const ProgramRun run = runPreview({"--variables", file.path(), dryRun ? "--dry-run" : "--apply"});

  ASSERT_EQ(run.exitStatus, 0) << run.err.toStdString();
  // The lines that start with a variable's name.
  const QStringList lines = run.err.split('\n', Qt::SkipEmptyParts)
                                .filter(QRegularExpression(R"(^"(Tank|Batch|Recipe|Station)\.)"));
  // The page saves the deadband as a multiple of 0.01, and 70 * 0.01 in doubles is
  // 0.7000000000000001, not 0.7. The line shows the value with all the digits needed to tell the
  // two apart. The other line has the form for a property that was not there before. The whole
  // list is compared, so a line too many fails as well.
  EXPECT_EQ(lines, (QStringList{R"("Tank.Level": "Logging:Deadband" 0.7 -> 0.7000000000000001)",
                                R"("Recipe.Header": "Logging:LogEvents" added true)"}))
      << run.err.toStdString();
  if (dryRun) {
    EXPECT_EQ(file.current(), file.original());
    // Besides the unchanged contents, a dry run may not leave a new file in the folder.
    EXPECT_EQ(QDir(file.folder()).entryList(QDir::Files), filesBefore);
  } else {
    // Written as the product on purpose: the comparison is exact, and the literal 0.7 is a
    // different double.
    EXPECT_EQ(file.variable("Tank.Level")["properties"].toObject()["Logging:Deadband"].toDouble(),
              70 * 0.01);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, ChangeLinesTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "DryRun" : "Apply");
                         });

// The last variable's changes are told as every other's.
TEST(ChangeLinesOfTheLastVariableTest, AreToldToo) {
  VariablesFixture file;
  QByteArray bytes = file.original();
  // The last variable becomes a number in the Logging group. As the fixture has it, its page
  // changes nothing and there would be no line to look for.
  bytes.replace(R"("dataType": "FixedText", "groups": [],)",
                R"("dataType": "Float64", "groups": ["Logging"],)");
  // All the logging values are already there, LogEvents among them, so nothing is added on load
  // and the deadband is the one change for this variable.
  bytes.replace(R"("Other:Note": "kept as it is")",
                R"("Other:Note": "kept as it is", "Logging:LogData": true,)"
                R"( "Logging:LogEvents": true, "Logging:ValueRes": 0.1, "Logging:Deadband": 0.7)");
  file.replace(bytes);
  // A replacement whose text is not found changes nothing and says nothing; comparing with a fresh
  // fixture catches an input that was not altered at all.
  ASSERT_NE(file.original(), VariablesFixture().original());

  const ProgramRun run = runPreview({"--variables", file.path(), "--dry-run"});
  ASSERT_EQ(run.exitStatus, 0) << run.err.toStdString();
  const QStringList lines = run.err.split('\n', Qt::SkipEmptyParts)
                                .filter(QRegularExpression(R"(^"(Tank|Batch|Recipe|Station)\.)"));
  // The lines come in the order of the variables in the file, so the last variable's is at the
  // end. The first variable has no line, because its deadband is left at the fixture's 0.05 in
  // this test.
  EXPECT_EQ(lines, (QStringList{R"("Recipe.Header": "Logging:LogEvents" added true)",
                                R"("Station.Code": "Logging:Deadband" 0.7 -> 0.7000000000000001)"}))
      << run.err.toStdString();
}
