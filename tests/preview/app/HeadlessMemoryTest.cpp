// The runs without a window over a plant's file, as processes: their peak
// memory beside the file's size. They hold the file's text, the text they
// make and little else, never the variables as records, which take more
// than twice the file again.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <ostream>

#include "tests/preview/app/ProgramRun.h"
#include "tests/preview/support/VariablesFile.h"
#include "tests/preview/support/VariablesFixture.h"
#include "tests/process/PeakRun.h"

namespace {

using zu::preview::VariableRecord;
using zu::testing::PeakRun;
using zu::testing::programEnvironment;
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

// An apply over its own file holds the file's text and the text it writes;
// a dry run and a print hold no second text.
INSTANTIATE_TEST_SUITE_P(Modes, HeadlessMemoryTest,
                         ::testing::Values(MemoryCase{"ApplyToItsOwnFile", {"--apply"}, 3.0},
                                           MemoryCase{"DryRun", {"--dry-run"}, 2.0},
                                           MemoryCase{"Print", {"--print"}, 1.5}),
                         [](const ::testing::TestParamInfo<MemoryCase>& info) {
                           return std::string(info.param.label);
                         });

}  // namespace
