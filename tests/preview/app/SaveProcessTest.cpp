// The preview's saves as a script runs them: one writer at a time, the folder
// synced after the rename, every name the system can give, no display needed
// without a window, and change lines no name can forge.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>

#include <signal.h>

#include "tests/preview/app/ProgramRun.h"
#include "tests/preview/support/HeldLock.h"
#include "tests/preview/support/VariablesFixture.h"
#include "tests/process/GroupedProcess.h"

namespace {

using ::testing::HasSubstr;
using zu::testing::GroupedProcess;
using zu::testing::HeldLock;
using zu::testing::ownLines;
using zu::testing::programEnvironment;
using zu::testing::ProgramRun;
using zu::testing::runProgram;
using zu::testing::theirVersion;
using zu::testing::VariablesFixture;
using zu::testing::withModule;

ProgramRun runPreview(const QStringList& arguments,
                      const std::function<void(QProcessEnvironment&)>& environment = {}) {
  return runProgram(LOGGING_PREVIEW_PATH, withModule(arguments), environment);
}

// The strace that may trace here; empty where there is none or it may not.
QString usableStrace() {
  const QString strace = QStandardPaths::findExecutable("strace");
  return strace.isEmpty() || GroupedProcess::execute(strace, {"-o", "/dev/null", "/bin/true"}) != 0
             ? QString()
             : strace;
}

// LeakSanitizer cannot run under ptrace, in a sanitizer build.
void withoutLeakCheck(QProcessEnvironment& environment) {
  environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":detect_leaks=0");
}

TEST(SaveProcessTest, ApplyWhileAnotherPreviewSavesIsRefusedAndWritesNothing) {
  VariablesFixture file;
  const HeldLock lock(file.path());
  ASSERT_TRUE(lock.held());

  const ProgramRun run = runPreview({"--variables", file.path(), "--apply"});

  EXPECT_EQ(run.exitStatus, 1) << run.err.toStdString();
  EXPECT_THAT(ownLines(run).join('\n').toStdString(),
              HasSubstr((file.path() + ": another preview is saving it (" + lock.lockPath() +
                         ", process " + QString::number(::getpid()) + "); nothing written")
                            .toStdString()));
  EXPECT_EQ(file.current(), file.original());
}

TEST(SaveProcessTest, LinkThatLeadsNowhereOrInACircleIsRefusedAsTheOutput) {
  for (const auto& [target, reason] :
       {std::pair<const char*, const char*>{"missing.json", "a link that leads nowhere"},
        {"out.json", "Too many levels of symbolic links"}}) {
    VariablesFixture file;
    const QString link = file.folder() + "/out.json";
    ASSERT_TRUE(QFile::link(target, link));
    const ProgramRun run = runPreview({"--variables", file.path(), "--output", link, "--apply"});
    EXPECT_EQ(run.exitStatus, 1) << run.err.toStdString();
    EXPECT_THAT(ownLines(run).join('\n').toStdString(),
                HasSubstr((link + ": cannot write: " + reason).toStdString()));
    EXPECT_EQ(QDir(file.folder()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
              (QStringList{"out.json", "variables.json"}))
        << target;
  }
}

TEST(SaveProcessTest, NameOf255BytesIsReadAndWritten) {
  VariablesFixture file;
  const QString path = file.folder() + "/" + QString(250, 'n') + ".json";
  ASSERT_TRUE(QFile::rename(file.path(), path));

  const ProgramRun run = runPreview({"--variables", path, "--apply"});

  EXPECT_EQ(run.exitStatus, 0) << run.err.toStdString();
  EXPECT_EQ(QDir(file.folder()).entryList(QDir::Files), QStringList{QString(250, 'n') + ".json"});
  QFile written(path);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_NE(written.readAll(), file.original());
}

// The name "caf\xe9.json" is Latin-1, no UTF-8: given to the preview as those
// bytes, through a shell, since QProcess would pass its arguments as UTF-8.
TEST(SaveProcessTest, NameThatIsNotUtf8IsReadAndTheRightFileWritten) {
  VariablesFixture file;
  const QString script = QStringLiteral(
      R"sh(name="$2/$(printf 'caf\351.json')"; mv "$2/variables.json" "$name" &&
         exec "$0" --module "$1" --variables "$name" --apply)sh");
  const ProgramRun run = runProgram(
      "/bin/sh", {"-c", script, LOGGING_PREVIEW_PATH, LOGGING_MODULE_PATH, file.folder()});

  EXPECT_EQ(run.exitStatus, 0) << run.err.toStdString();
  const QList<QByteArray> entries = [&] {
    GroupedProcess list;
    list.start("/bin/ls", {"-A", file.folder()});
    list.finish();
    return list.readAllStandardOutput().split('\n');
  }();
  EXPECT_EQ(entries, (QList<QByteArray>{"caf\xe9.json", ""}));
  EXPECT_THAT(run.err.toStdString(), HasSubstr("saved: "));
}

TEST(SaveProcessTest, ScreenshotFolderThatIsNotUtf8IsTheOneMade) {
  VariablesFixture file;
  const QString script = QStringLiteral(
      R"sh(exec "$0" --module "$1" --variables "$2/variables.json" \
         --screenshot "$2/$(printf 'shots\351')/new")sh");
  const ProgramRun run = runProgram(
      "/bin/sh", {"-c", script, LOGGING_PREVIEW_PATH, LOGGING_MODULE_PATH, file.folder()});

  EXPECT_EQ(run.exitStatus, 0) << run.err.toStdString();
  GroupedProcess find;
  find.start("/usr/bin/find", {file.folder(), "-mindepth", "1", "-printf", "%P\\n"});
  find.finish();
  QList<QByteArray> made = find.readAllStandardOutput().split('\n');
  made.removeAll(QByteArray());
  std::sort(made.begin(), made.end());
  EXPECT_EQ(made, (QList<QByteArray>{
                      "shots\xe9", "shots\xe9/new", "shots\xe9/new/01-Tank.Level.png",
                      "shots\xe9/new/02-Batch.Comment.png", "shots\xe9/new/03-Recipe.Header.png",
                      "shots\xe9/new/04-Station.Code.png", "variables.json"}));
}

// Seen through strace: the new file synced, exchanged into place under the
// name the old one then has, then its folder
// synced, so that a power cut cannot bring back the old file after "saved".
TEST(SaveProcessTest, FolderIsSyncedAfterTheRename) {
  const QString strace = usableStrace();
  if (strace.isEmpty()) {
    GTEST_SKIP() << "no strace that may trace here";
  }
  VariablesFixture file;
  const QString log = file.folder() + "/../strace-" + QString::number(::getpid()) + ".log";

  const ProgramRun run = runProgram(
      strace,
      QStringList{"-f", "-y", "-o", log, "-e", "trace=fsync,fdatasync,rename,renameat,renameat2",
                  LOGGING_PREVIEW_PATH} +
          withModule({"--variables", file.path(), "--apply"}),
      withoutLeakCheck);

  ASSERT_EQ(run.exitStatus, 0) << run.err.toStdString();
  QFile trace(log);
  ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
  const QStringList calls = QString::fromUtf8(trace.readAll()).split('\n');
  QFile::remove(log);
  const QString folder = QDir(file.folder()).canonicalPath();
  const auto find = [&](const QString& pattern, int from) {
    return calls.indexOf(QRegularExpression(".*" + pattern + ".*"), from);  // whole lines
  };
  const QString part = "variables\\.json\\.[0-9a-f]{8}\\.part";
  const QString swapped = "variables\\.json\\.[0-9a-f]{8}\\.swap";
  const int fileSync =
      find("fsync\\(\\d+<" + QRegularExpression::escape(folder) + "/" + part + ">\\)\\s+= 0", 0);
  const int rename = find("renameat2?\\(.*\"" + swapped + "\".*\"variables\\.json\".*= 0", 0);
  const int folderSync =
      find("fsync\\(\\d+<" + QRegularExpression::escape(folder) + ">\\)\\s+= 0", rename + 1);
  EXPECT_GE(fileSync, 0) << calls.join('\n').toStdString();
  EXPECT_GT(rename, fileSync) << calls.join('\n').toStdString();
  EXPECT_GT(folderSync, rename) << calls.join('\n').toStdString();
}

// The preview is stopped once it has looked at the file for the last time
// before the exchange (at its first rename, which gives its new file the name
// the old one will take), the file is edited, and the preview goes on: it puts
// the edit back and then syncs the folder, so that a power cut after "nothing
// written" cannot bring its own version back.
TEST(SaveProcessTest, FolderIsSyncedAfterTheUndo) {
  const QString strace = usableStrace();
  if (strace.isEmpty()) {
    GTEST_SKIP() << "no strace that may trace here";
  }
  VariablesFixture file;
  const QString log = file.folder() + "/../strace-undo-" + QString::number(::getpid()) + ".log";
  QProcess process;
  process.setProcessEnvironment(programEnvironment(withoutLeakCheck));
  process.start(strace,
                QStringList{"-f", "-y", "-o", log, "-e", "trace=fsync,renameat2", "-e",
                            "inject=renameat2:signal=SIGSTOP:when=1", LOGGING_PREVIEW_PATH} +
                    withModule({"--variables", file.path(), "--apply"}));
  QFile trace(log);
  const auto traced = [&] {
    if (!trace.open(QIODevice::ReadOnly)) {
      return QString();
    }
    const QString text = QString::fromUtf8(trace.readAll());
    trace.close();
    return text;
  };
  for (int wait = 0; wait < 4000 && !traced().contains("stopped by SIGSTOP"); ++wait) {
    QThread::msleep(5);
  }
  // The preview holds the lock while it is stopped; its file names it.
  QFile lock(file.path() + ".lock");
  const pid_t preview = lock.open(QIODevice::ReadOnly) ? lock.readAll().trimmed().toInt() : 0;
  ASSERT_GT(preview, 0) << traced().toStdString();
  struct EndPreview {
    QProcess& process;
    pid_t pid;
    ~EndPreview() {
      if (process.state() != QProcess::NotRunning) {
        ::kill(pid, SIGKILL);
      }
    }
  } const endPreview{process, preview};
  file.replace(theirVersion(file, false));
  ::kill(preview, SIGCONT);
  ASSERT_TRUE(process.waitForFinished(60000));

  EXPECT_THAT(QString::fromUtf8(process.readAllStandardError()).toStdString(),
              HasSubstr("changed since the preview read it; nothing written"));
  const QStringList calls = traced().split('\n');
  QFile::remove(log);
  EXPECT_EQ(file.current(), theirVersion(file, false));
  const QRegularExpression exchange(".*renameat2\\(.*RENAME_EXCHANGE\\)\\s+= 0.*");
  const int undo = calls.indexOf(exchange, calls.indexOf(exchange) + 1);
  ASSERT_GT(undo, 0) << calls.join('\n').toStdString();
  const QString folder = QRegularExpression::escape(QDir(file.folder()).canonicalPath());
  EXPECT_GT(calls.indexOf(QRegularExpression(".*fsync\\(\\d+<" + folder + ">\\)\\s+= 0.*"), undo),
            undo)
      << calls.join('\n').toStdString();
}

// The lock file is taken by another preview between this run's opening it and
// its lock: the one this run then holds has lost its name, so it must take
// the lock again from the name, and find it held. strace holds the run at the
// lock for as long as the other preview needs.
TEST(SaveProcessTest, LockFileReplacedWhileItIsTakenIsTakenAgainFromItsName) {
  const QString strace = usableStrace();
  if (strace.isEmpty()) {
    GTEST_SKIP() << "no strace that may trace here";
  }
  VariablesFixture file;
  const QString lockPath = file.path() + ".lock";
  GroupedProcess process;
  process.setProcessEnvironment(programEnvironment(withoutLeakCheck));
  process.start(strace, QStringList{"-f", "-o", "/dev/null", "-e", "trace=flock", "-e",
                                    "inject=flock:delay_enter=1500000", LOGGING_PREVIEW_PATH} +
                            withModule({"--variables", file.path(), "--apply"}));
  for (int wait = 0; wait < 2000 && !QFile::exists(lockPath); ++wait) {
    QThread::msleep(5);
  }
  ASSERT_TRUE(QFile::remove(lockPath));
  const HeldLock other(file.path());
  ASSERT_TRUE(other.held());
  ASSERT_TRUE(process.finish());

  const QString err = QString::fromUtf8(process.readAllStandardError());
  EXPECT_EQ(process.exitCode(), 1) << err.toStdString();
  EXPECT_THAT(err.toStdString(),
              HasSubstr((file.path() + ": another preview is saving it").toStdString()));
  EXPECT_EQ(file.current(), file.original());
}

struct DeadDisplayCase {
  const char* label;
  std::function<QStringList(const VariablesFixture&)> arguments;
  const char* said;
};

void PrintTo(const DeadDisplayCase& run, std::ostream* out) { *out << run.label; }

class DeadDisplayTest : public ::testing::TestWithParam<DeadDisplayCase> {};

// DISPLAY names a display with no server behind it, and no platform is chosen.
void deadDisplay(QProcessEnvironment& environment) {
  environment.remove("QT_QPA_PLATFORM");
  environment.remove("WAYLAND_DISPLAY");
  environment.insert("DISPLAY", ":64999");
}

TEST_P(DeadDisplayTest, RunWithoutAWindowNeedsNoDisplay) {
  VariablesFixture file;
  const ProgramRun run = runPreview(GetParam().arguments(file), deadDisplay);
  EXPECT_EQ(run.exitStatus, 0) << run.err.toStdString();
  EXPECT_THAT((run.out + run.err).toStdString(), HasSubstr(GetParam().said));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, DeadDisplayTest,
    ::testing::Values(
        DeadDisplayCase{"Apply",
                        [](const VariablesFixture& file) {
                          return QStringList{"--variables", file.path(), "--apply"};
                        },
                        "saved: "},
        DeadDisplayCase{"DryRun",
                        [](const VariablesFixture& file) {
                          return QStringList{"--variables", file.path(), "--dry-run"};
                        },
                        "dry run: nothing written"},
        DeadDisplayCase{"Print",
                        [](const VariablesFixture& file) {
                          return QStringList{"--variables", file.path(), "--print"};
                        },
                        "\"variables\""},
        DeadDisplayCase{"Screenshot",
                        [](const VariablesFixture& file) {
                          return QStringList{"--variables", file.path(), "--screenshot",
                                             file.folder() + "/shots"};
                        },
                        "screenshot: "},
        DeadDisplayCase{"ApplyWithQtsOwnOptions",
                        [](const VariablesFixture& file) {
                          return QStringList{"-style",      "fusion",    "-reverse",
                                             "--variables", file.path(), "--apply"};
                        },
                        "saved: "},
        DeadDisplayCase{"Version", [](const VariablesFixture&) { return QStringList{"--version"}; },
                        "logging-page-preview "}),
    [](const ::testing::TestParamInfo<DeadDisplayCase>& info) {
      return std::string(info.param.label);
    });

// The dialog, with Qt's own options among the preview's, is shown on the
// display it is given, never offscreen where nobody could close it.
TEST(SaveProcessTest, DialogWithQtsOwnOptionsUsesTheDisplay) {
  VariablesFixture file;
  const ProgramRun run =
      runPreview({"-style", "fusion", "-reverse", "--variables", file.path()}, deadDisplay);
  EXPECT_NE(run.exitStatus, 0);
  EXPECT_THAT(run.err.toStdString(), HasSubstr("could not connect to display :64999"));
}

// A variable's name with a line break, a colon and a quote in it, and a
// property's name likewise: each change still takes one line that starts with
// the quoted name.
TEST(SaveProcessTest, NamesWithALineBreakCannotForgeAChangeLine) {
  VariablesFixture file;
  QByteArray bytes = file.original();
  bytes.replace(R"("name": "Tank.Level")",
                R"("name": "Tank.Level\nForged.Line: Logging:LogData true -> \"false\"")");
  bytes.replace(R"("Logging:Deadband": 0.05)", R"("Logging:Deadband": 0.7)");
  bytes.replace(R"("Logging:LogData": false,)",
                R"("Logging:LogData": false, "Logging:Note\nRecipe.Header: x": "y",)");
  file.replace(bytes);

  for (const char* mode : {"--dry-run", "--apply"}) {
    const ProgramRun run = runPreview({"--variables", file.path(), mode});
    ASSERT_EQ(run.exitStatus, 0) << run.err.toStdString();
    const QStringList lines = run.err.split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.filter(QRegularExpression("^\"")).join('\n').toStdString(),
              R"("Tank.Level\nForged.Line: Logging:LogData true -> \"false\"": )"
              R"("Logging:Deadband" 0.7 -> 0.7000000000000001)"
              "\n"
              R"("Recipe.Header": "Logging:LogEvents" added true)")
        << mode;
    EXPECT_EQ(lines.filter(QRegularExpression("^(Forged|Recipe)")), QStringList()) << mode;
  }
}

// The output named otherwise than the variables file, yet the same file.
struct SpellingCase {
  const char* label;
  // The output's name, given the file's folder (the run's working folder).
  std::function<QString(const QString& folder)> output;
};

void PrintTo(const SpellingCase& row, std::ostream* out) { *out << row.label; }

class OutputSpellingTest : public ::testing::TestWithParam<SpellingCase> {};

// An edit made after the file was read, before the save takes its lock, is
// not written over, however the output spells the file: the run stops as it
// takes the lock, the file changes, and the run goes on.
TEST_P(OutputSpellingTest, AnEditBeforeTheSaveIsNotWrittenOver) {
  const QString strace = usableStrace();
  if (strace.isEmpty()) {
    GTEST_SKIP() << "no strace that may trace here";
  }
  VariablesFixture file;
  const QString output = GetParam().output(file.folder());
  const QString log = file.folder() + "/../strace-" + QString::number(::getpid()) + ".log";
  QProcess process;
  process.setProcessEnvironment(programEnvironment(withoutLeakCheck));
  process.setWorkingDirectory(file.folder());
  process.start(strace,
                QStringList{"-o", log, "-e", "trace=flock", "-e",
                            "inject=flock:signal=SIGSTOP:when=1", LOGGING_PREVIEW_PATH} +
                    withModule({"--variables", file.path(), "--output", output, "--apply"}));
  ASSERT_TRUE(process.waitForStarted());
  // Stopped once strace tells of the stop; the run is strace's one child.
  const auto stopped = [&process, &log] {
    QFile trace(log);
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(process.processId()));
    if (!trace.open(QIODevice::ReadOnly) || !trace.readAll().contains("stopped by SIGSTOP") ||
        !children.open(QIODevice::ReadOnly)) {
      return 0L;
    }
    return children.readAll().trimmed().toLong();
  };
  long preview = 0;
  // The stopped run is strace's child: it is ended too, whatever the test's end.
  const std::unique_ptr<long, void (*)(long*)> endsPreview(&preview, [](long* pid) {
    if (*pid != 0) {
      ::kill(static_cast<pid_t>(*pid), SIGKILL);
    }
  });
  for (int wait = 0; wait < 600 && preview == 0 && process.state() == QProcess::Running; ++wait) {
    QThread::msleep(50);
    preview = stopped();
  }
  QFile::remove(log);
  ASSERT_NE(preview, 0) << "the run never stopped at the save's lock";
  const QByteArray theirs = zu::testing::theirVersion(file, false);
  ASSERT_TRUE(zu::testing::writeFile(file.path(), theirs));
  ::kill(static_cast<pid_t>(preview), SIGCONT);
  ASSERT_TRUE(process.waitForFinished(60000));
  preview = 0;

  EXPECT_EQ(process.exitCode(), 1) << process.readAllStandardError().toStdString();
  EXPECT_EQ(file.current(), theirs);
}

INSTANTIATE_TEST_SUITE_P(
    Spellings, OutputSpellingTest,
    ::testing::Values(
        SpellingCase{"Relative", [](const QString&) { return QStringLiteral("./variables.json"); }},
        SpellingCase{"ThroughItsFolder",
                     [](const QString& folder) {
                       return folder + "/../" + QDir(folder).dirName() + "/variables.json";
                     }},
        SpellingCase{"ALink",
                     [](const QString& folder) {
                       const QString link = folder + "/link.json";
                       EXPECT_TRUE(QFile::link(folder + "/variables.json", link));
                       return link;
                     }}),
    [](const ::testing::TestParamInfo<SpellingCase>& info) {
      return std::string(info.param.label);
    });

}  // namespace
