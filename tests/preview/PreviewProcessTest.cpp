// The preview program as a script runs it: exit status, messages, and the
// variables file left whole whenever anything goes wrong.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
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

struct Outcome {
  int exitStatus = -1;
  QString out;
  QString err;
};

// Runs the preview offscreen. restricted: without the powers that let root
// pass over file permissions, so that a permission bit stops it as it stops
// any other user.
Outcome runPreview(const QStringList& arguments, bool restricted = false) {
  QString program = QStringLiteral(LOGGING_PREVIEW_PATH);
  QStringList all = QStringList{"--module", LOGGING_MODULE_PATH} + arguments;
  if (restricted && geteuid() == 0) {
    all = QStringList{"--bounding-set", "-dac_override,-dac_read_search", "--", program} + all;
    program = QStandardPaths::findExecutable("setpriv");
  }
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  process.setProcessEnvironment(environment);
  process.start(program, all);
  process.waitForFinished(60000);
  Outcome run;
  run.exitStatus = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.out = QString::fromUtf8(process.readAllStandardOutput());
  run.err = QString::fromUtf8(process.readAllStandardError());
  return run;
}

// The preview's own line about the failure: the one it starts with its name.
QString failureLine(const Outcome& run) {
  const QStringList lines = run.err.split('\n', Qt::SkipEmptyParts);
  QStringList own = lines.filter(QRegularExpression("^logging-page-preview: "));
  return own.isEmpty() ? QString() : own.last();
}

struct BadFileCase {
  const char* label;
  // Spoils the fixture; gives the extra arguments.
  std::function<QStringList(VariablesFixture&)> spoil;
  bool restricted;
  const char* message;  // after "<file>: "
};

class BadFileTest : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(BadFileTest, ClearMessageNonZeroExitAndTheFileUntouched) {
  if (GetParam().restricted && geteuid() == 0 &&
      QStandardPaths::findExecutable("setpriv").isEmpty()) {
    GTEST_SKIP() << "running as root without setpriv: permissions cannot stop the preview";
  }
  VariablesFixture file;
  const QStringList extra = GetParam().spoil(file);
  const QByteArray before = file.current();
  const QStringList filesBefore = QDir(file.folder()).entryList(QDir::Files);

  const Outcome run =
      runPreview(QStringList{"--variables", file.path(), "--apply"} + extra, GetParam().restricted);

  EXPECT_EQ(run.exitStatus, 1) << run.err.toStdString();
  EXPECT_THAT(failureLine(run).toStdString(),
              HasSubstr((file.path() + ": " + GetParam().message).toStdString()));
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
                      file.replace(file.original().left(200));
                      return QStringList{};
                    },
                    false, "not valid JSON at offset "},
        BadFileCase{
            "WrongShape",
            [](VariablesFixture& file) {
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
                      QFile::setPermissions(file.path(), QFile::WriteOwner);
                      return QStringList{};
                    },
                    true, "cannot read: "},
        BadFileCase{"UnwritableFolder",
                    [](VariablesFixture& file) {
                      QFile::setPermissions(file.folder(), QFile::ReadOwner | QFile::ExeOwner);
                      return QStringList{};
                    },
                    true, "cannot write: "}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) {
      return std::string(info.param.label);
    });

TEST(PreviewProcessTest, MissingFileIsAClearMessage) {
  const QString missing = QDir::temp().filePath("logging-preview-no-such-file.json");
  const Outcome run = runPreview({"--variables", missing, "--apply"});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_THAT(failureLine(run).toStdString(),
              HasSubstr((missing + ": cannot read: ").toStdString()));
  EXPECT_FALSE(QFile::exists(missing));
}

struct ModuleCase {
  const char* label;
  const char* module;
  const char* message;
};

class ModuleFailureTest : public ::testing::TestWithParam<ModuleCase> {};

TEST_P(ModuleFailureTest, OneLineAndExitStatusTwo) {
  VariablesFixture file;
  const Outcome run =
      runPreview({"--variables", file.path(), "--apply", "--module", GetParam().module});
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_THAT(failureLine(run).toStdString(), HasSubstr(GetParam().message));
  EXPECT_EQ(file.current(), file.original());
}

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
  const QJsonObject printed = QJsonDocument::fromJson(run.out.toUtf8()).object();
  EXPECT_EQ(printed, file.read());
  // Every variable's page saved with the group as the file had it.
  EXPECT_EQ(file.variable("Tank.Level")["properties"].toObject()["Logging:LogEvents"],
            QJsonValue(true));
  EXPECT_EQ(file.variable("Recipe.Header")["properties"].toObject()["Alarms:Limit"],
            QJsonValue(QJsonObject{{"double", "inf"}}));
  EXPECT_EQ(file.variable("Station.Code")["groups"].toArray(), QJsonArray());
  EXPECT_EQ(file.variable("Station.Code")["properties"].toObject(),
            (QJsonObject{{"Other:Note", "kept as it is"}}));
}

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
  const QString shots = QDir(file.folder()).filePath("shots");
  const Outcome run = runPreview({"--variables", file.path(), "--screenshot", shots});
  ASSERT_EQ(run.exitStatus, 0) << run.err.toStdString();
  const QStringList names = QDir(shots).entryList({"*.png"}, QDir::Files, QDir::Name);
  EXPECT_EQ(names, (QStringList{"01-Tank.Level.png", "02-Batch.Comment.png", "03-Recipe.Header.png",
                                "04-Station.Code.png"}));
  for (const QString& name : names) {
    const QImage image(QDir(shots).filePath(name));
    EXPECT_GE(image.width(), 300) << name.toStdString();
    EXPECT_GE(image.height(), 200) << name.toStdString();
    EXPECT_THAT(run.err.toStdString(), HasSubstr(QDir(shots).filePath(name).toStdString()));
  }
  // Screenshots alone save nothing.
  EXPECT_EQ(file.current(), file.original());
}

struct TranslationCase {
  const char* label;
  const char* translation;  // empty: none
  int exitStatus;
  const char* message;
};

class TranslationTest : public ::testing::TestWithParam<TranslationCase> {};

TEST_P(TranslationTest, TranslatorIsInPlaceBeforeThePageIsMade) {
  VariablesFixture file;
  QStringList arguments{"--variables", file.path(), "--apply"};
  if (*GetParam().translation != '\0') {
    arguments << "--translation" << GetParam().translation;
  }
  const Outcome run = runPreview(arguments);
  EXPECT_EQ(run.exitStatus, GetParam().exitStatus) << run.err.toStdString();
  EXPECT_THAT(run.err.toStdString(), HasSubstr(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(Languages, TranslationTest,
                         ::testing::Values(TranslationCase{"None", "", 0, "page \"Logging\" from "},
                                           TranslationCase{"German", LOGGING_TRANSLATION_PATH, 0,
                                                           "page \"Protokollierung\" from "},
                                           TranslationCase{
                                               "Missing", "/nonexistent/de.qm", 1,
                                               "/nonexistent/de.qm: cannot load the translation"}),
                         [](const ::testing::TestParamInfo<TranslationCase>& info) {
                           return std::string(info.param.label);
                         });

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
    const QJsonObject type = types.at(variable["dataType"].toString());
    const int kind = type["kind"].toInt();
    seen.insert(type["customOnly"].toBool() ? "custom only"
                : kind == 1                 ? "numeric"
                : kind == 11                ? "string"
                                            : "custom kind");
  }
  EXPECT_EQ(seen, (std::set<QString>{"numeric", "string", "custom kind", "custom only"}));
}

}  // namespace

// Headless saving tells every change on standard error, one line each; a dry
// run tells the same and writes nothing.
class ChangeLinesTest : public ::testing::TestWithParam<bool> {};

TEST_P(ChangeLinesTest, EveryChangeOneLineAndTheFileWrittenOnlyWithoutDryRun) {
  const bool dryRun = GetParam();
  VariablesFixture file;
  QByteArray bytes = file.original();
  bytes.replace(R"("Logging:Deadband": 0.05)", R"("Logging:Deadband": 0.7)");
  file.replace(bytes);
  const QStringList filesBefore = QDir(file.folder()).entryList(QDir::Files);

  const Outcome run = runPreview({"--variables", file.path(), dryRun ? "--dry-run" : "--apply"});

  ASSERT_EQ(run.exitStatus, 0) << run.err.toStdString();
  // The lines that start with a variable's name.
  const QStringList lines = run.err.split('\n', Qt::SkipEmptyParts)
                                .filter(QRegularExpression(R"(^(Tank|Batch|Recipe|Station)\.)"));
  EXPECT_EQ(lines, (QStringList{"Tank.Level: Logging:Deadband 0.7 -> 0.7000000000000001",
                                "Recipe.Header: Logging:LogEvents added true"}))
      << run.err.toStdString();
  if (dryRun) {
    EXPECT_EQ(file.current(), file.original());
    EXPECT_EQ(QDir(file.folder()).entryList(QDir::Files), filesBefore);
  } else {
    EXPECT_EQ(file.variable("Tank.Level")["properties"].toObject()["Logging:Deadband"].toDouble(),
              70 * 0.01);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, ChangeLinesTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "DryRun" : "Apply");
                         });
