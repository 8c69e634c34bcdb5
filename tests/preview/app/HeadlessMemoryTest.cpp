// The runs without a window over a plant's file, as processes: their peak
// memory beside the file's size. They hold the file's text, the text they
// make and little else, never the variables as records, which take more
// than twice the file again.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <ostream>

#include "tests/preview/app/ProgramRun.h"
#include "tests/preview/support/VariablesFile.h"
#include "tests/preview/support/VariablesFixture.h"
#include "tests/process/PeakRun.h"

namespace {

using zu::preview::VariableRecord;
using zu::testing::ownLines;
using zu::testing::PeakRun;
using zu::testing::programEnvironment;
using zu::testing::ProgramRun;
using zu::testing::runProgram;
using zu::testing::VariablesDocument;
using zu::testing::VariablesFile;
using zu::testing::withModule;
using zu::testing::writeFile;

// Of every ten variables four numeric, four texts with a format and two of a
// custom kind, nine in the group, as plants hold them.
VariableRecord plantVariable(int index) {
  VariableRecord variable;
  variable.name = QStringLiteral("Area%1.Unit%2.Tag%3")
                      .arg(index / 10000)
                      .arg(index / 100 % 100)
                      .arg(index % 100);
  const int place = index % 10;
  if (place < 4) {
    variable.dataType = QStringLiteral("Float64");
    variable.properties = {{"Logging:LogData", true},
                           {"Logging:LogEvents", index % 3 == 0},
                           {"Logging:ValueRes", 0.5},
                           {"Logging:Deadband", 0.25}};
  } else if (place < 8) {
    variable.dataType = QStringLiteral("String");
    variable.properties = {{"Logging:LogData", true},
                           {"Logging:LogEvents", false},
                           {"Logging:LogFormat", index % 2 == 0 ? "Text" : "Binary"}};
  } else {
    variable.dataType = QStringLiteral("Structure");
    variable.properties = {{"Logging:LogData", index % 4 == 0}};
  }
  if (place != 9) {
    variable.groups << QStringLiteral("Logging");
  } else {
    variable.properties.clear();
  }
  return variable;
}

QByteArray plantText(int variables) {
  VariablesDocument plant;
  plant.dataTypes = {{"Float64", 1, false}, {"String", 11, false}, {"Structure", 20, false}};
  plant.enumerations.insert(QStringLiteral("Logging:LogFormat"), {"Text", "Binary"});
  for (int index = 0; index < variables; ++index) {
    plant.variables.push_back(plantVariable(index));
  }
  return VariablesFile::toJson(plant);
}

// One run of the preview over its own copy of text: the peak of its
// resident memory in KiB.
double peakKiB(const QDir& folder, const QByteArray& text, const QStringList& mode) {
  const QString path = folder.filePath(QStringLiteral("variables.json"));
  EXPECT_TRUE(writeFile(path, text));
  const PeakRun run =
      PeakRun::of(LOGGING_PREVIEW_PATH, withModule(QStringList{"--variables", path} + mode),
                  programEnvironment());
  EXPECT_EQ(run.exitStatus, 0) << run.err.toStdString();
  return run.peakKiB;
}

struct MemoryCase {
  const char* label;
  QStringList mode;
  double most;  // the peak beyond a run over one variable, in file sizes
};

void PrintTo(const MemoryCase& memory, std::ostream* out) { *out << memory.label; }

class HeadlessMemoryTest : public ::testing::TestWithParam<MemoryCase> {};

TEST_P(HeadlessMemoryTest, PeakStaysWithinTheFilesSizeTimesABound) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer's shadow memory and quarantine dwarf what is measured";
#endif
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QDir dir(folder.path());
  const QByteArray plant = plantText(40000);
  const double base = peakKiB(dir, plantText(1), GetParam().mode);
  const double peak = peakKiB(dir, plant, GetParam().mode);
  const double fileKiB = static_cast<double>(plant.size()) / 1024.0;
  EXPECT_LE((peak - base) / fileKiB, GetParam().most)
      << "peak " << peak << " KiB, over one variable " << base << " KiB, file " << fileKiB
      << " KiB";
}

// An apply over its own file holds the file's text and the text it writes,
// made at its final size rather than grown; a dry run and a print hold no
// second text.
INSTANTIATE_TEST_SUITE_P(Modes, HeadlessMemoryTest,
                         ::testing::Values(MemoryCase{"ApplyToItsOwnFile", {"--apply"}, 2.6},
                                           MemoryCase{"DryRun", {"--dry-run"}, 2.0},
                                           MemoryCase{"Print", {"--print"}, 1.5}),
                         [](const ::testing::TestParamInfo<MemoryCase>& info) {
                           return std::string(info.param.label);
                         });

// The preview run with its address space limited to kib KiB, as ulimit -v
// limits it. Fontconfig writes its caches of the fonts it finds, and short of
// memory it finds none: the run's fontconfig writes into a folder of its own
// (the first cache folder named is the one written), so that the system's
// caches, which every other program reads, are never left empty.
ProgramRun runLimited(qint64 kib, const QStringList& arguments, const QDir& folder) {
  const QString config = folder.filePath(QStringLiteral("fonts.conf"));
  if (!QFile::exists(config)) {
    EXPECT_TRUE(writeFile(config, "<?xml version=\"1.0\"?>\n<fontconfig>\n  <cachedir>" +
                                      folder.filePath(QStringLiteral("fontconfig")).toUtf8() +
                                      "</cachedir>\n  <include ignore_missing=\"yes\">"
                                      "/etc/fonts/fonts.conf</include>\n</fontconfig>\n"));
  }
  return runProgram(QStringLiteral("/bin/sh"),
                    QStringList{"-c", "ulimit -v \"$0\" && exec \"$@\"", QString::number(kib),
                                LOGGING_PREVIEW_PATH} +
                        withModule(arguments),
                    [&config](QProcessEnvironment& environment) {
                      environment.insert(QStringLiteral("FONTCONFIG_FILE"), config);
                    });
}

// From the least address space a run over a file of one variable takes, up
// to what reading the plant's file takes, half a megabyte at a time: running
// out of memory while the file is read is told, naming the file, and never a
// crash, nor blamed on the page. The runs print the file, so that no page
// loads while it is read: what runs out in the module and in Qt's drawing is
// another matter.
TEST(LowMemoryRunTest, RunningOutOfMemoryIsToldAndNeverACrash) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer's shadow memory takes more address space than any limit leaves";
#endif
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QDir dir(folder.path());
  const QString small = dir.filePath(QStringLiteral("one.json"));
  const QString path = dir.filePath(QStringLiteral("variables.json"));
  ASSERT_TRUE(writeFile(small, plantText(1)));
  ASSERT_TRUE(writeFile(path, plantText(20000)));
  qint64 low = 16 * 1024;
  qint64 high = 4 * 1024 * 1024;
  while (high - low > 256) {
    const qint64 middle = (low + high) / 2;
    (runLimited(middle, {"--variables", small, "--print"}, dir).exitStatus == 0 ? high : low) =
        middle;
  }
  int namedTheFile = 0;
  for (qint64 kib = high + 1024; kib < high + 64 * 1024; kib += 512) {
    const ProgramRun run = runLimited(kib, {"--variables", path, "--print"}, dir);
    const QStringList lines = ownLines(run);
    // The page is named once the file is read.
    if (run.exitStatus == 0 || !lines.filter(QRegularExpression("^[^:]*: page \"")).isEmpty()) {
      break;
    }
    const QString said = lines.value(lines.size() - 1);
    ASSERT_TRUE(run.exitStatus == 1 || run.exitStatus == 2)
        << kib << " KiB: exit " << run.exitStatus << "\n"
        << run.err.toStdString();
    EXPECT_TRUE(said.endsWith("not enough memory") || said.endsWith(": Cannot allocate memory") ||
                said.contains("larger than memory allows"))
        << kib << " KiB: " << run.err.toStdString();
    namedTheFile += said.startsWith("logging-page-preview: " + path + ": ") &&
                    said.endsWith(": not enough memory");
  }
  EXPECT_GT(namedTheFile, 0) << "no run ran out reading the file";
}

}  // namespace
