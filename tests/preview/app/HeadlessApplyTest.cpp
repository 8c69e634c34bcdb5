// The run without a window, in the test's own process with the real module:
// what it keeps of the variables it saves.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <ostream>

#include "preview/app/HeadlessApply.h"
#include "preview/module/PageSlot.h"
#include "preview/services/VariableRecords.h"
#include "preview/text/JsonReader.h"
#include "tests/preview/support/TestSession.h"
#include "tests/preview/support/VariablesFixture.h"

namespace {

using zu::preview::HeadlessApply;
using zu::preview::JsonReader;
using zu::testing::module;

// Only the variables whose page writes something are pending, each as the
// edits of its own text: the others' bytes are written as they stand, and the
// groups a page keeps keep their spelling and order.
TEST(HeadlessApplyTest, OnlyTheVariablesAPageChangesArePendingAndTheRestKeepTheirBytes) {
  const QByteArray text = R"({
    "dataTypes": [{"name": "Float64", "kind": 1}],
    "variables": [
      {"name": "A", "dataType": "Float64", "groups": ["Alarms", "Logging"]},
      {"name": "B", "dataType": "Float64", "groups": ["Alarms", "Logging"],
       "properties": {"Logging:LogData": true, "Logging:LogEvents": true,
                      "Logging:ValueRes": 0.1, "Logging:Deadband": 0.05}},
      {"name": "C", "dataType": "Float64", "groups": [ "Alarms" ]}
    ]
  })";
  const HeadlessApply::Opened opened =
      HeadlessApply::open(module(), text, QStringLiteral("test"), {});
  const QStringList& changes = opened.changes;
  const auto& session = opened.session;

  EXPECT_TRUE(session->isPending(0));
  EXPECT_FALSE(session->isPending(1)) << changes.join('\n').toStdString();
  EXPECT_FALSE(session->isPending(2)) << changes.join('\n').toStdString();
  EXPECT_EQ(session->writtenVariable(0).groups, (QStringList{"Alarms", "Logging"}));
  const QByteArray written = session->textToWrite();
  const qsizetype b = text.indexOf(R"({"name": "B")");
  EXPECT_EQ(written.mid(written.indexOf(R"({"name": "B")")), text.mid(b));
  EXPECT_TRUE(written.startsWith(text.left(text.indexOf(R"({"name": "A")"))));
}

// Every variable saved as a new page of its own saves it, made and torn
// down for it alone: what the run must write.
QByteArray savedByNewPages(const QByteArray& text) {
  const auto session = zu::testing::sessionOver(text, module());
  using zu::preview::VariableRecords;
  zu::preview::PageServices& services = session->services();
  for (int index = 0; index < session->count(); ++index) {
    const std::unique_ptr<zu::preview::PreviewPropertySet> set =
        VariableRecords::toSet(session->storedVariable(index), services.types);
    {
      zu::preview::PageSlot page(services, *set);
      page.save(set->holds(VariableRecords::kLoggingGroup));
    }
    session->put(index, VariableRecords::toRecord(session->name(index), *set, services.types));
  }
  return session->textToWrite();
}

// As the run saves them: one read of the text, the pages kept, each variable
// saved as the read meets it.
QByteArray savedByTheRun(const QByteArray& text) {
  return HeadlessApply::open(module(), text, QStringLiteral("test"), {}).session->textToWrite();
}

// A plant's mix in every order that matters to a kept page: numeric, text
// and custom kinds, in and out of the group, with settings given and absent,
// one type after another and after itself. Its data types and enumerations
// stand before the variables, as files are written, or after them.
QByteArray plantMix(bool headerFirst = true) {
  QByteArrayList variables;
  const char* const types[] = {"Float64",   "String", "Structure", "FixedText", "Float64",
                               "Structure", "String", "String",    "FixedText", "Float64"};
  const char* const settings[] = {
      R"("Logging:LogData": false, "Logging:LogEvents": false, "Logging:ValueRes": 0.5,
         "Logging:Deadband": 0.25, "Logging:LogFormat": "Hexadecimal")",
      R"("Logging:LogEvents": false)", "",
      R"("Logging:LogData": true, "Logging:LogFormat": "Binary", "Logging:Deadband": 0.7)"};
  for (int index = 0; index < 40; ++index) {
    const bool grouped = index % 7 != 3;
    variables << QStringLiteral(R"({"name": "Plant.Tag%1", "dataType": "%2", "groups": [%3],
      "properties": {%4}})")
                     .arg(index)
                     .arg(QLatin1String(types[index % 10]))
                     .arg(grouped ? QStringLiteral(R"("Logging")") : QString())
                     .arg(QLatin1String(settings[index % 4]))
                     .toUtf8();
  }
  const QByteArray header =
      R"("dataTypes": [{"name": "Float64", "kind": 1}, {"name": "String", "kind": 11},
             {"name": "Structure", "kind": 20}, {"name": "FixedText", "kind": 11, "customOnly": true}],
    "enumerations": {"Logging:LogFormat": ["Text", "Binary", "Hexadecimal"]})";
  const QByteArray list = "\"variables\": [" + variables.join(",\n") + "]";
  return headerFirst ? "{" + header + ",\n" + list + "}" : "{" + list + ",\n" + header + "}";
}

struct Input {
  const char* label;
  std::function<QByteArray()> text;
};

void PrintTo(const Input& input, std::ostream* out) { *out << input.label; }

// The file part of a fuzzer's input: the changes to make stand after it, and
// its last byte tells their length.
QByteArray corpusFile(const char* name) {
  QFile file(QDir(QStringLiteral(LOGGING_VARIABLES_CORPUS)).filePath(QLatin1String(name)));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
  const QByteArray input = file.readAll();
  if (input.isEmpty()) {
    return input;
  }
  const auto last = static_cast<qsizetype>(static_cast<unsigned char>(input.back()));
  const qsizetype changes = std::min<qsizetype>(last, input.size() - 1) / 3 * 3;
  return input.left(input.size() - 1 - changes);
}

class KeptPagesTest : public ::testing::TestWithParam<Input> {};

// Pages kept from one variable to the next write exactly what new pages write.
TEST_P(KeptPagesTest, WriteWhatANewPageForEachVariableWrites) {
  const QByteArray text = GetParam().text();
  const QList<QByteArray> run = savedByTheRun(text).split('\n');
  const QList<QByteArray> fresh = savedByNewPages(text).split('\n');
  ASSERT_EQ(run.size(), fresh.size());
  for (qsizetype line = 0; line < run.size(); ++line) {
    EXPECT_EQ(run[line].toStdString(), fresh[line].toStdString()) << "line " << line + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, KeptPagesTest,
    ::testing::Values(
        Input{"PlantMix", [] { return plantMix(); }},
        Input{"PlantMixWithTheVariablesFirst", [] { return plantMix(false); }},
        Input{"Fixture", [] { return zu::testing::VariablesFixture().original(); }},
        Input{"DocumentedExample", [] { return corpusFile("documented-example.json"); }},
        Input{"EmptyObjects", [] { return corpusFile("empty-objects.json"); }},
        Input{"OddSpellings", [] { return corpusFile("odd-spellings-bom-crlf.json"); }},
        Input{"OneLine", [] { return corpusFile("one-line.json"); }},
        Input{"TabsAndEscapedKeys", [] { return corpusFile("tabs-and-escaped-keys.json"); }}),
    [](const ::testing::TestParamInfo<Input>& info) { return std::string(info.param.label); });

struct PassesCase {
  const char* label;
  bool headerFirst;
  // Each variable read again from its own text once the read has ended.
  bool secondPass;
};

void PrintTo(const PassesCase& passes, std::ostream* out) { *out << passes.label; }

class FilePassesTest : public ::testing::TestWithParam<PassesCase> {};

// The run reads the file through once where its data types and enumerations
// stand before its variables, as files are written: beyond that, only the
// text made for each changed variable is read, once, as it is made. Where
// they stand after the variables, each is read a second time, from its own
// text, once they are known.
TEST_P(FilePassesTest, TheFileIsReadThroughOnceAndEachMadeTextOnce) {
  const QByteArray text = plantMix(GetParam().headerFirst);
  const std::size_t before = JsonReader::bytesRead();
  const HeadlessApply::Opened opened = HeadlessApply::open(module(), text, "test", {});
  const std::size_t read = JsonReader::bytesRead() - before;

  const zu::preview::VariablesSession& session = *opened.session;
  ASSERT_GT(session.pendingCount(), 0U);
  std::size_t expected = static_cast<std::size_t>(text.size());
  for (const auto& [index, pending] : session.allPending()) {
    const auto place = static_cast<std::size_t>(index);
    expected +=
        static_cast<std::size_t>(pending.edits.applyTo(session.text().variableText(place)).size());
  }
  for (std::size_t index = 0; GetParam().secondPass && index < session.text().count(); ++index) {
    expected += static_cast<std::size_t>(session.text().variableText(index).size());
  }
  EXPECT_EQ(read, expected);
}

INSTANTIATE_TEST_SUITE_P(Layouts, FilePassesTest,
                         ::testing::Values(PassesCase{"DataTypesFirst", true, false},
                                           PassesCase{"VariablesFirst", false, true}),
                         [](const ::testing::TestParamInfo<PassesCase>& info) {
                           return std::string(info.param.label);
                         });

}  // namespace
