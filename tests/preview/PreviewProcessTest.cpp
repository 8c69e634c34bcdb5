// The preview program as a script runs it: exit status, messages, and the
// variables file left whole whenever anything goes wrong.
#include <elf.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <functional>

#include "tests/preview/VariablesFixture.h"

namespace {

using ::testing::HasSubstr;
using zu::testing::VariablesFixture;

// What one run of the preview left behind for the assertions.
struct Outcome {
  // Stays -1 unless the process ended by itself, so a crash cannot pass for one of the statuses
  // the tests expect (0, 1, 2, 3 and 64).
  int exitStatus = -1;
  QString out;
  QString err;
};

// Runs the preview offscreen. restricted: without the powers that let root
// pass over file permissions, so that a permission bit stops it as it stops
// any other user. standardOutput: a file its standard output goes to.
Outcome runPreview(const QStringList& arguments, bool restricted = false,
                   const QString& standardOutput = QString()) {
  QString program = QStringLiteral(LOGGING_PREVIEW_PATH);
  // The default module goes first and the caller's arguments after it: a test that passes its own
  // --module counts on the later one being used.
  QStringList all = QStringList{"--module", LOGGING_MODULE_PATH} + arguments;
  // For root, setpriv starts the preview without the two capabilities that bypass permission bits.
  // Any other user lacks them already, so the program is started directly.
  if (restricted && geteuid() == 0) {
    // The preview's path has to go into the argument list before the next line puts setpriv in its
    // place; everything after "--" is the command setpriv runs.
    all = QStringList{"--bounding-set", "-dac_override,-dac_read_search", "--", program} + all;
    program = QStandardPaths::findExecutable("setpriv");
  }
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // The offscreen platform plugin lets the dialog be built and drawn on a machine without a
  // display.
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  process.setProcessEnvironment(environment);
  // With a file given, the output bypasses the pipe, so Outcome::out is empty for such a run.
  if (!standardOutput.isEmpty()) {
    process.setStandardOutputFile(standardOutput);
  }
  process.start(program, all);
  process.waitForFinished(60000);
  Outcome run;
  // exitCode() means something only after a normal exit; a run ended by a signal is reported as
  // -1.
  run.exitStatus = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.out = QString::fromUtf8(process.readAllStandardOutput());
  run.err = QString::fromUtf8(process.readAllStandardError());
  return run;
}

// The preview's own line about the failure: the one it starts with its name.
QString failureLine(const Outcome& run) {
  // Qt's own warnings may share standard error, so only lines with the program's prefix count, and
  // the last of them is taken. With none the result is a null string, which fails every HasSubstr
  // on a message.
  const QStringList lines = run.err.split('\n', Qt::SkipEmptyParts);
  QStringList own = lines.filter(QRegularExpression("^logging-page-preview: "));
  return own.isEmpty() ? QString() : own.last();
}

// One way of making the variables file unusable, and the message it has to produce.
struct BadFileCase {
  const char* label;
  // Spoils the fixture; gives the extra arguments.
  std::function<QStringList(VariablesFixture&)> spoil;
  // True where the case relies on a permission bit; such a case is skipped for root when setpriv
  // is not installed.
  bool restricted;
  const char* message;  // after "<file>: "
};

class BadFileTest : public ::testing::TestWithParam<BadFileCase> {};

// Each case spoils a fresh fixture, runs --apply on it, then checks status and message and that
// the folder holds the same files with the same bytes as before the run.
TEST_P(BadFileTest, ClearMessageNonZeroExitAndTheFileUntouched) {
  if (GetParam().restricted && geteuid() == 0 &&
      QStandardPaths::findExecutable("setpriv").isEmpty()) {
    GTEST_SKIP() << "running as root without setpriv: permissions cannot stop the preview";
  }
  VariablesFixture file;
  const QStringList extra = GetParam().spoil(file);
  const QByteArray before = file.current();
  // The names are compared again after the run, so a temporary file left behind by a failed save
  // shows up as an extra entry.
  const QStringList filesBefore = QDir(file.folder()).entryList(QDir::Files);

  const Outcome run =
      runPreview(QStringList{"--variables", file.path(), "--apply"} + extra, GetParam().restricted);

  EXPECT_EQ(run.exitStatus, 1) << run.err.toStdString();
  EXPECT_THAT(failureLine(run).toStdString(),
              HasSubstr((file.path() + ": " + GetParam().message).toStdString()));
  // The permissions a case took away are given back before the checks below read the file. The
  // folder needs its write bit too, since without it nothing inside can be removed.
  QFile::setPermissions(file.path(), QFile::ReadOwner | QFile::WriteOwner);
  QFile::setPermissions(file.folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_EQ(file.current(), before);
  EXPECT_EQ(QDir(file.folder()).entryList(QDir::Files), filesBefore);
  // Errors belong on standard error: a script that reads standard output must get nothing from a
  // failed run.
  EXPECT_TRUE(run.out.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadFileTest,
    ::testing::Values(
        BadFileCase{"InvalidJson",
                    [](VariablesFixture& file) {
                      // The first 200 bytes end in the middle of the document, which leaves its
                      // brackets unclosed.
                      file.replace(file.original().left(200));
                      return QStringList{};
                    },
                    false, "not valid JSON at offset "},
        BadFileCase{
            "WrongShape",
            [](VariablesFixture& file) {
              // The result is still valid JSON, but an array stands where an object belongs. The
              // replaced text must match the fixture's byte for byte: replace() changes nothing
              // when it finds no match, and the run would then succeed. The index in the message
              // counts from zero, so variables[2] is the third variable, Recipe.Header.
              QByteArray bytes = file.original();
              bytes.replace(
                  R"("properties": {"Logging:LogData": false, "Alarms:Limit": {"double": "inf"}})",
                  R"("properties": ["Logging:LogData"])");
              file.replace(bytes);
              return QStringList{};
            },
            false, "variables[2].properties: expected an object"},
        BadFileCase{"UnreadableFile",
                    [](VariablesFixture& file) {
                      // Only the owner's write bit is left, so opening the file for reading fails.
                      QFile::setPermissions(file.path(), QFile::WriteOwner);
                      return QStringList{};
                    },
                    true, "cannot read: "},
        BadFileCase{"UnwritableFolder",
                    [](VariablesFixture& file) {
                      // The folder can still be listed and the file read, but no new file can be
                      // created beside it. The file's own bits stay as they were, so the expected
                      // refusal comes from the folder and not from the file.
                      QFile::setPermissions(file.folder(), QFile::ReadOwner | QFile::ExeOwner);
                      return QStringList{};
                    },
                    true, "cannot write: "}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) {
      return std::string(info.param.label);
    });

// A failed run must not create the file it was asked to read, hence the check for its absence at
// the end.
TEST(PreviewProcessTest, MissingFileIsAClearMessage) {
  const QString missing = QDir::temp().filePath("logging-preview-no-such-file.json");
  const Outcome run = runPreview({"--variables", missing, "--apply"});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_THAT(failureLine(run).toStdString(),
              HasSubstr((missing + ": cannot read: ").toStdString()));
  EXPECT_FALSE(QFile::exists(missing));
}

// A module the preview cannot get a page from, with the part of the message that tells which step
// failed.
struct ModuleCase {
  const char* label;
  const char* module;
  const char* message;
};

class ModuleFailureTest : public ::testing::TestWithParam<ModuleCase> {};

// Status 2 tells a script that the module is at fault, where 1 stands for a problem with a file.
// The variables file is a good one here, and it has to stay as it was even with --apply.
TEST_P(ModuleFailureTest, OneLineAndExitStatusTwo) {
  VariablesFixture file;
  const Outcome run =
      runPreview({"--variables", file.path(), "--apply", "--module", GetParam().module});
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_THAT(failureLine(run).toStdString(), HasSubstr(GetParam().message));
  EXPECT_EQ(file.current(), file.original());
}

// The cases fail at successive steps: the library cannot be loaded, it loads but lacks the
// GetInterface symbol, or it has the symbol but gives no page.
INSTANTIATE_TEST_SUITE_P(
    Modules, ModuleFailureTest,
    ::testing::Values(ModuleCase{"Missing", "/nonexistent/logging.so", "cannot load the module"},
                      ModuleCase{"NoEntryPoint", LOGGING_TASKALLOC_PATH, "has no GetInterface"},
                      ModuleCase{"NoPage", LOGGING_NULL_PAGE_MODULE_PATH, "offers no page"}),
    [](const ::testing::TestParamInfo<ModuleCase>& info) { return std::string(info.param.label); });

TEST(PreviewProcessTest, ApplyWritesWhatPrintShowsAndEveryPageSaved) {
  VariablesFixture file;
  const Outcome run = runPreview({"--variables", file.path(), "--apply", "--print"});
  ASSERT_EQ(run.exitStatus, 0) << run.err.toStdString();
  // Both sides are compared as parsed objects, so spacing and the order of keys do not matter.
  const QJsonObject printed = QJsonDocument::fromJson(run.out.toUtf8()).object();
  EXPECT_EQ(printed, file.read());
  // Every variable's page saved with the group as the file had it.
  EXPECT_EQ(file.variable("Tank.Level")["properties"].toObject()["Logging:LogEvents"],
            QJsonValue(true));
  // JSON has no number for infinity, so the file holds it as an object with the text "inf"; saving
  // must keep that form.
  EXPECT_EQ(file.variable("Recipe.Header")["properties"].toObject()["Alarms:Limit"],
            QJsonValue(QJsonObject{{"double", "inf"}}));
  // This variable is stored without the group, and saving its page must neither add the group nor
  // leave Logging properties behind.
  EXPECT_EQ(file.variable("Station.Code")["groups"].toArray(), QJsonArray());
  EXPECT_EQ(file.variable("Station.Code")["properties"].toObject(),
            (QJsonObject{{"Other:Note", "kept as it is"}}));
}

// With --output the result goes to the second file, and the message on standard error names that
// file.
TEST(PreviewProcessTest, OutputOptionLeavesTheVariablesFileAlone) {
  VariablesFixture file;
  const QString output = QDir(file.folder()).filePath("out.json");
  const Outcome run = runPreview({"--variables", file.path(), "--output", output, "--apply"});
  ASSERT_EQ(run.exitStatus, 0) << run.err.toStdString();
  EXPECT_EQ(file.current(), file.original());
  EXPECT_TRUE(QFile::exists(output));
  EXPECT_THAT(run.err.toStdString(), HasSubstr(("saved: " + output).toStdString()));
}

TEST(PreviewProcessTest, ScreenshotOfTheDialogForEachVariable) {
  VariablesFixture file;
  // The test does not create this folder; the preview has to.
  const QString shots = QDir(file.folder()).filePath("shots");
  const Outcome run = runPreview({"--variables", file.path(), "--screenshot", shots});
  ASSERT_EQ(run.exitStatus, 0) << run.err.toStdString();
  const QStringList names = QDir(shots).entryList({"*.png"}, QDir::Files, QDir::Name);
  // The number in front is the variable's place in the file, counted from 1 and padded to two
  // digits, so sorting by name gives the file's order.
  EXPECT_EQ(names, (QStringList{"01-Tank.Level.png", "02-Batch.Comment.png", "03-Recipe.Header.png",
                                "04-Station.Code.png"}));
  for (const QString& name : names) {
    const QImage image(QDir(shots).filePath(name));
    // The least sizes catch an image that is null or of a window never laid out: a file that fails
    // to load has width and height 0.
    EXPECT_GE(image.width(), 300) << name.toStdString();
    EXPECT_GE(image.height(), 200) << name.toStdString();
    EXPECT_THAT(run.err.toStdString(), HasSubstr(QDir(shots).filePath(name).toStdString()));
  }
  // Screenshots alone save nothing.
  EXPECT_EQ(file.current(), file.original());
}

// A value for --translation with the status and message expected of it.
struct TranslationCase {
  const char* label;
  const char* translation;  // empty: none
  int exitStatus;
  const char* message;
};

class TranslationTest : public ::testing::TestWithParam<TranslationCase> {};

// The page's title shows whether the translator was there in time: a title made before it was
// installed would still read "Logging" in the German case.
TEST_P(TranslationTest, TranslatorIsInPlaceBeforeThePageIsMade) {
  VariablesFixture file;
  QStringList arguments{"--variables", file.path(), "--apply"};
  // An empty text leaves the option out altogether. Passing it with an empty value would be a
  // usage error, as the EmptyTranslation case below shows.
  if (*GetParam().translation != '\0') {
    arguments << "--translation" << GetParam().translation;
  }
  const Outcome run = runPreview(arguments);
  EXPECT_EQ(run.exitStatus, GetParam().exitStatus) << run.err.toStdString();
  EXPECT_THAT(run.err.toStdString(), HasSubstr(GetParam().message));
}

// The three failures differ in their reason: no such file, a folder, and a readable file of
// another format, for which the module itself serves.
INSTANTIATE_TEST_SUITE_P(Languages, TranslationTest,
                         ::testing::Values(TranslationCase{"None", "", 0, "page \"Logging\" from "},
                                           TranslationCase{"German", LOGGING_TRANSLATION_PATH, 0,
                                                           "page \"Protokollierung\" from "},
                                           TranslationCase{"Missing", "/nonexistent/de.qm", 1,
                                                           "/nonexistent/de.qm: cannot load the "
                                                           "translation: No such file or "
                                                           "directory"},
                                           TranslationCase{"Folder", "/", 1,
                                                           "/: cannot load the translation: "
                                                           "file to open is a directory"},
                                           TranslationCase{"NotATranslation", LOGGING_MODULE_PATH,
                                                           1,
                                                           ": cannot load the translation: not a "
                                                           "Qt translation (.qm) file"}),
                         [](const ::testing::TestParamInfo<TranslationCase>& info) {
                           return std::string(info.param.label);
                         });

// Without --variables the preview falls back on its embedded sample, and --print alone shows it
// without saving anything.
TEST(PreviewProcessTest, EmbeddedSampleHasEveryKindOfVariable) {
  const Outcome run = runPreview({"--print"});
  ASSERT_EQ(run.exitStatus, 0) << run.err.toStdString();
  const QJsonObject sample = QJsonDocument::fromJson(run.out.toUtf8()).object();
  std::map<QString, QJsonObject> types;
  for (const QJsonValue& type : sample["dataTypes"].toArray()) {
    types[type["name"].toString()] = type.toObject();
  }
  std::set<QString> seen;
  for (const QJsonValue& variable : sample["variables"].toArray()) {
    // at() throws for a data type the sample does not define, so a dangling name fails the test
    // instead of counting as a custom kind.
    const QJsonObject type = types.at(variable["dataType"].toString());
    const int kind = type["kind"].toInt();
    // customOnly is asked first and outweighs the kind: a type of kind 1 with customOnly set
    // counts as "custom only", not "numeric". Kinds other than 1 and 11 fall through to "custom
    // kind".
    seen.insert(type["customOnly"].toBool() ? "custom only"
                : kind == 1                 ? "numeric"
                : kind == 11                ? "string"
                                            : "custom kind");
  }
  EXPECT_EQ(seen, (std::set<QString>{"numeric", "string", "custom kind", "custom only"}));
}

// A command line the preview must refuse.
struct UsageCase {
  const char* label;
  // A function and not a list, because the fixture's path is known only once the test has made the
  // fixture.
  std::function<QStringList(const VariablesFixture&)> arguments;
  const char* message;
};

class UsageTest : public ::testing::TestWithParam<UsageCase> {};

// Status 64 keeps a mistyped command apart from the failures 1, 2 and 3. The usage text goes to
// standard error, and nothing is saved even where --apply is among the arguments.
TEST_P(UsageTest, RefusedWithTheUsageAndAStatusOfItsOwn) {
  VariablesFixture file;
  const Outcome run = runPreview(GetParam().arguments(file));
  EXPECT_EQ(run.exitStatus, 64) << run.err.toStdString();
  EXPECT_THAT(failureLine(run).toStdString(), HasSubstr(GetParam().message));
  EXPECT_THAT(run.err.toStdString(), HasSubstr("Usage: "));
  EXPECT_THAT(run.err.toStdString(), HasSubstr("--variables <FILE>"));
  EXPECT_EQ(file.current(), file.original());
  EXPECT_TRUE(run.out.isEmpty());
}

// The empty values are what a script passes when a quoted shell variable is unset. Each must be
// refused by name and not treated as if the option were absent.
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
                    // A misspelt --apply has to stop the run; if it were ignored, the script would
                    // take an unsaved file for a saved one.
                    return QStringList{"--variables", file.path(), "--aply"};
                  },
                  "Unknown option 'aply'"}),
    [](const ::testing::TestParamInfo<UsageCase>& info) { return std::string(info.param.label); });

TEST(PreviewProcessTest, PrintToAFullDeviceIsAFailure) {
  // Linux's /dev/full opens normally and fails each write with "no space left", so the error
  // appears only when the output is written or flushed.
  if (!QFileInfo::exists("/dev/full")) {
    GTEST_SKIP() << "no /dev/full on this system";
  }
  VariablesFixture file;
  const Outcome run = runPreview({"--variables", file.path(), "--print"}, false, "/dev/full");
  EXPECT_EQ(run.exitStatus, 1) << run.err.toStdString();
  EXPECT_THAT(failureLine(run).toStdString(), HasSubstr("standard output: cannot write: "));
}

// The module as a copy spoilt by one change.
struct DamageCase {
  const char* label;
  // Edits the module's bytes in place before they are written to the copy.
  std::function<void(QByteArray&)> damage;
};

// The program header of the loadable segment that reaches furthest into the file.
Elf64_Phdr* lastLoadSegment(QByteArray& bytes) {
  // The bytes must still hold a whole ELF64 header and program header table when this is called.
  // The result points into the array, so it is valid only until the array is resized or
  // reallocated.
  auto* header = reinterpret_cast<Elf64_Ehdr*>(bytes.data());
  auto* segments = reinterpret_cast<Elf64_Phdr*>(bytes.data() + header->e_phoff);
  Elf64_Phdr* last = nullptr;
  for (int index = 0; index < header->e_phnum; ++index) {
    // Segments are compared by where they start in the file, not by where they end. The result is
    // null when there is no loadable segment.
    if (segments[index].p_type == PT_LOAD &&
        (last == nullptr || segments[index].p_offset > last->p_offset)) {
      last = &segments[index];
    }
  }
  return last;
}

// length gets the module's full size and returns the size to keep: for 10000 bytes, the Half case
// keeps 5000.
DamageCase truncatedTo(const char* label, std::function<int(int)> length) {
  return DamageCase{label, [length](QByteArray& bytes) { bytes.truncate(length(bytes.size())); }};
}

class DamagedModuleTest : public ::testing::TestWithParam<DamageCase> {};

// The damage is done to a copy in the fixture's folder, never to the built module that the other
// tests load. The wording "truncated or corrupt" is what sets this refusal apart from an ordinary
// loading error.
TEST_P(DamagedModuleTest, RefusedBeforeLoadingWithExitStatusTwo) {
  QFile original(LOGGING_MODULE_PATH);
  ASSERT_TRUE(original.open(QIODevice::ReadOnly));
  QByteArray bytes = original.readAll();
  // Makes sure that the fixed lengths below, at most 2000 bytes, really shorten the module, and
  // that the header edits stay inside the array.
  ASSERT_GT(bytes.size(), 4096);
  GetParam().damage(bytes);
  VariablesFixture file;
  const QString damaged = QDir(file.folder()).filePath("logging.so");
  QFile copy(damaged);
  ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
  copy.write(bytes);
  // Closing writes out what QFile still buffers; without it the preview might find a shorter file
  // than the case intends.
  copy.close();

  const Outcome run = runPreview({"--variables", file.path(), "--apply", "--module", damaged});
  EXPECT_EQ(run.exitStatus, 2) << run.err.toStdString();
  EXPECT_THAT(
      failureLine(run).toStdString(),
      HasSubstr(("cannot load the module " + damaged + ": truncated or corrupt: ").toStdString()));
  EXPECT_EQ(file.current(), file.original());
}

// An ELF64 header takes 64 bytes, so 32 cuts it in half, while 64 leaves it whole but without the
// tables it points to. The later cases keep the full length and break one statement the headers
// make.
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
                                   // The table now starts exactly at the end of the file, so even
                                   // its first entry lies outside.
                                   reinterpret_cast<Elf64_Ehdr*>(bytes.data())->e_phoff =
                                       static_cast<Elf64_Off>(bytes.size());
                                 }},
                      DamageCase{"SectionHeadersPastTheEnd",
                                 [](QByteArray& bytes) {
                                   // 65535 section headers of 64 bytes take about 4 MB, which runs
                                   // past the end of any module smaller than that.
                                   reinterpret_cast<Elf64_Ehdr*>(bytes.data())->e_shnum = 0xffff;
                                 }},
                      DamageCase{"SegmentPastTheEnd",
                                 [](QByteArray& bytes) {
                                   Elf64_Phdr* segment = lastLoadSegment(bytes);
                                   // A segment that starts above offset 0 and is as long as the
                                   // file must end past it: in a file of 20000 bytes, one at 12000
                                   // would end at 32000.
                                   segment->p_filesz = static_cast<Elf64_Xword>(bytes.size());
                                   // Raised along with the file size, so that the segment is not
                                   // also larger in the file than in memory, which is the next
                                   // case.
                                   segment->p_memsz = segment->p_filesz;
                                 }},
                      DamageCase{
                          "SegmentLargerInTheFileThanInMemory",
                          [](QByteArray& bytes) { lastLoadSegment(bytes)->p_filesz += 1 << 16; }}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.label); });

// Such an exception has no what() to quote, so the whole line is compared. Status 3 marks a
// failure inside the page, after the module has loaded.
TEST(PreviewProcessTest, PageThrowingAnExceptionOfNoStandardTypeEndsWithStatusThree) {
  VariablesFixture file;
  const Outcome run = runPreview(
      {"--variables", file.path(), "--apply", "--module", LOGGING_THROWING_PAGE_MODULE_PATH});
  EXPECT_EQ(run.exitStatus, 3) << run.err.toStdString();
  EXPECT_EQ(failureLine(run), "logging-page-preview: the page threw an exception of unknown type");
  EXPECT_EQ(file.current(), file.original());
}

// Values under "Logging" in a variable without the group: the page of such a
// variable saves with the group off, which must not delete them unasked.
TEST(PreviewProcessTest, ApplyKeepsLoggingValuesOfAVariableWithoutTheGroup) {
  VariablesFixture file;
  QByteArray bytes = file.original();
  bytes.replace(R"("properties": {"Other:Note": "kept as it is"})",
                R"("properties": {"Other:Note": "kept as it is", "Logging:LogData": false,)"
                R"( "Logging:Deadband": 0.3})");
  file.replace(bytes);
  const Outcome run = runPreview({"--variables", file.path(), "--apply"});
  ASSERT_EQ(run.exitStatus, 0) << run.err.toStdString();
  const QJsonObject saved = file.variable("Station.Code");
  // The group must stay off while the values stay: keeping them is no reason to add the group.
  // Comparing the whole properties object also catches a value the page adds.
  EXPECT_EQ(saved["groups"].toArray(), QJsonArray());
  EXPECT_EQ(saved["properties"].toObject(), (QJsonObject{{"Other:Note", "kept as it is"},
                                                         {"Logging:LogData", false},
                                                         {"Logging:Deadband", 0.3}}));
}

// A variables file of count numeric, string and custom-kind variables.
QByteArray manyVariables(int count) {
  QJsonArray variables;
  // The types take turns: 200 variables give 67 Float64, 67 String and 66 Structure, so runs of
  // different size have nearly the same mix.
  const char* const types[] = {"Float64", "String", "Structure"};
  for (int index = 0; index < count; ++index) {
    variables.append(QJsonObject{{"name", QStringLiteral("Variable.%1").arg(index)},
                                 {"dataType", types[index % 3]},
                                 {"groups", QJsonArray{"Logging"}},
                                 {"properties", QJsonObject{{"Logging:LogData", true}}}});
  }
  const QJsonArray dataTypes{QJsonObject{{"name", "Float64"}, {"kind", 1}},
                             QJsonObject{{"name", "String"}, {"kind", 11}},
                             QJsonObject{{"name", "Structure"}, {"kind", 20}}};
  return QJsonDocument(QJsonObject{{"dataTypes", dataTypes}, {"variables", variables}}).toJson();
}

// Times a whole run of the preview, process start included, and divides by the count: 0.5 s for
// 200 variables gives 0.0025.
double secondsPerVariableToApply(int count) {
  VariablesFixture file;
  // The file is made before the timer starts, so generating it does not count.
  file.replace(manyVariables(count));
  QElapsedTimer timer;
  timer.start();
  const Outcome run = runPreview({"--variables", file.path(), "--apply"});
  const double seconds = static_cast<double>(timer.nsecsElapsed()) * 1e-9;
  EXPECT_EQ(run.exitStatus, 0) << run.err.toStdString();
  return seconds / count;
}

// Start-up is in both runs and weighs more in the small one, so a cost that
// grows with the count shows as a ratio well above 1.
TEST(PreviewProcessTest, ApplyCostsTheSamePerVariableForEightTimesAsMany) {
  const double few = secondsPerVariableToApply(200);
  const double many = secondsPerVariableToApply(1600);
  // With start-up S and a constant cost c per variable, the runs give S/200 + c and S/1600 + c, so
  // the large one should not come out higher. A cost growing with the square of the count would
  // tend towards 8 times as much; the factor 2 leaves room for noise.
  EXPECT_LT(many, 2 * few) << "per variable: " << few * 1e3 << " ms for 200, " << many * 1e3
                           << " ms for 1600";
}

}  // namespace
