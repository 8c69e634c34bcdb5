// The preview's --apply over 100 to 10,000 variables, the dialog's
// selections and apply over 100 and 1,000, and the save of one changed value
// in files of 1,000 to 100,000 variables: the cost per variable must not grow
// with the count.
#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "bench/BenchContainer.h"
#include "bench/BenchDialogHost.h"
#include "bench/BenchPropertySet.h"
#include "bench/Measure.h"
#include "bench/PageModule.h"
#include "bench/Plant.h"
#include "bench/PreviewModule.h"
#include "preview/app/HeadlessApply.h"
#include "preview/app/PreviewDialog.h"
#include "preview/disk/FileAccess.h"
#include "preview/disk/FileState.h"
#include "preview/disk/PreviewError.h"
#include "preview/module/PageModule.h"
#include "preview/module/PageSlot.h"
#include "preview/services/VariableRecords.h"
#include "preview/session/VariablesSession.h"
#include "preview/text/VariablesText.h"
#include "tests/preview/support/VariablesFile.h"

namespace {

using zu::bench::BenchContainer;
using zu::bench::BenchDialogHost;
using zu::bench::BenchPropertySet;
using zu::bench::Plant;
using zu::preview::FileAccess;
using zu::preview::FileState;
using zu::preview::PageModule;
using zu::preview::PreviewDialog;
using zu::preview::VariableRecord;
using zu::preview::VariableRecords;
using zu::preview::VariablesSession;
using zu::preview::VariablesText;
using zu::testing::VariablesDocument;
using zu::testing::VariablesFile;
using zu::variable::dialog::QtPage;

// Numeric, string and custom-kind variables in turn, each with the group and
// one stored value, as a file of a real plant mostly holds.
VariablesDocument plant(std::size_t count) {
  VariablesDocument document;
  document.dataTypes = {{"Float64", 1, false}, {"String", 11, false}, {"Structure", 20, false}};
  const char* const types[] = {"Float64", "String", "Structure"};
  for (std::size_t index = 0; index < count; ++index) {
    document.variables.push_back({QStringLiteral("Variable.%1").arg(index),
                                  types[index % 3],
                                  {QStringLiteral("Logging")},
                                  {{"Logging:LogData", true}}});
  }
  return document;
}

void reportPerVariable(benchmark::State& state) {
  state.counters["per_variable"] = benchmark::Counter(
      static_cast<double>(state.range(0)),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// What both benchmarks work on: a plant of the benchmark's size as its file
// holds it, and the path of that file in a folder of its own.
struct PlantFile {
  explicit PlantFile(const benchmark::State& state)
      : text(VariablesFile::toJson(plant(static_cast<std::size_t>(state.range(0))))),
        path(dir.filePath(QStringLiteral("variables.json"))) {}

  // A session over the plant, writing to the file.
  std::unique_ptr<VariablesSession> session(const PageModule& module) const {
    return std::make_unique<VariablesSession>(module, VariablesText(text, path),
                                              VariablesSession::Settings{path, false});
  }

  const QTemporaryDir dir;
  const QByteArray text;
  const QString path;
};

// What --apply does once the module is loaded: the text read through once,
// every page in turn as the read meets its variable, then the file.
void BM_PreviewApply(benchmark::State& state) {
  const PageModule* loaded = zu::bench::previewModule(state);
  if (loaded == nullptr) {
    return;
  }
  const PlantFile file(state);
  for (auto _ : state) {
    // A file that holds the result already is left alone; each run writes.
    state.PauseTiming();
    QFile::remove(file.path);
    state.ResumeTiming();
    const std::unique_ptr<VariablesSession> session =
        zu::preview::HeadlessApply::open(*loaded, file.text, file.path,
                                         VariablesSession::Settings{file.path, false})
            .session;
    if (session->save() != VariablesSession::Saved::ToFile) {
      zu::bench::fail(state, session->refusal().toStdString());
    }
  }
  reportPerVariable(state);
}
BENCHMARK(BM_PreviewApply)
    ->ArgName("variables")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

// A person going through every variable of the dialog, then Apply: each
// selection builds the variable's page and shows it, and the events it posts
// are delivered before the next.
void BM_PreviewDialogSelectAndApply(benchmark::State& state) {
  const PageModule* loaded = zu::bench::previewModule(state);
  if (loaded == nullptr) {
    return;
  }
  const PlantFile file(state);
  for (auto _ : state) {
    state.PauseTiming();
    QFile::remove(file.path);
    auto dialog = std::make_unique<PreviewDialog>(file.session(*loaded));
    dialog->setAttribute(Qt::WA_DontShowOnScreen);
    dialog->show();
    zu::bench::settle();
    state.ResumeTiming();
    for (int index = 0; index < dialog->variableCount(); ++index) {
      dialog->selectVariable(index);
      // As the event loop between two clicks: layout, paint and the rest.
      zu::bench::settle();
    }
    if (!dialog->apply()) {
      zu::bench::fail(state, dialog->statusText().toStdString());
    }
    state.PauseTiming();
    dialog.reset();
    state.ResumeTiming();
  }
  reportPerVariable(state);
}
BENCHMARK(BM_PreviewDialogSelectAndApply)
    ->ArgName("variables")
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);

// A file of count variables in one line each, as a plant's file laid out by
// hand holds them: 100,000 take some 11 MB.
QByteArray plantText(std::size_t count) {
  QByteArray text =
      R"({"dataTypes": [{"name": "Float64", "kind": 1}, {"name": "String", "kind": 11},
               {"name": "Structure", "kind": 20}],
 "variables": [
)";
  const char* const types[] = {"Float64", "String", "Structure"};
  for (std::size_t index = 0; index < count; ++index) {
    text += QStringLiteral(R"(  {"name": "Variable.%1", "dataType": "%2", "groups": ["Logging"],)"
                           R"( "properties": {"Logging:LogData": true, "Logging:Deadband": 0.05}})")
                .arg(index)
                .arg(types[index % 3])
                .toUtf8();
    text += index + 1 < count ? ",\n" : "\n";
  }
  return text + "]}\n";
}

// The save of one changed value into the file itself, as Apply saves it: the
// variable's text patched and read back, the whole text made and put in
// place, and taken in as the file now holds it.
void BM_PreviewSaveOneChange(benchmark::State& state) {
  const PageModule* loaded = zu::bench::previewModule(state);
  if (loaded == nullptr) {
    return;
  }
  const QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("variables.json"));
  const int count = static_cast<int>(state.range(0));
  FileAccess::replace(path, plantText(static_cast<std::size_t>(count)));
  FileState read;
  VariablesText text(FileAccess::readRegular(path, FileAccess::kSizeLimit, &read), path);
  VariablesSession session(*loaded, std::move(text),
                           VariablesSession::Settings{path, false, path, read});
  for (auto _ : state) {
    // Each run writes a value the file does not hold.
    VariableRecord changed = session.storedVariable(count / 2);
    double& deadband = std::get<double>(changed.properties.at("Logging:Deadband"));
    deadband = deadband == 0.05 ? 0.25 : 0.05;
    session.put(count / 2, changed);
    if (session.save() != VariablesSession::Saved::ToFile) {
      zu::bench::fail(state, session.refusal().toStdString());
    }
  }
  reportPerVariable(state);
}
BENCHMARK(BM_PreviewSaveOneChange)
    ->ArgName("variables")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// The module's own pages for the plant's variables: one page kept for each
// data-type kind over the bench's lean host, and each variable as a lean
// property set holding what its record holds.
class OwnPages {
 public:
  OwnPages(const std::vector<VariableRecord>& records, const zu::preview::DataTypeTable& types)
      : host(kFormats + 1) {
    for (const VariableRecord& record : records) {
      const int kind = types.find(*types.handleOf(record.dataType))->kind;
      sets.push_back(setOf(record, kind));
      if (pages.count(kind) == 0) {
        auto container = std::make_unique<BenchContainer>(&host);
        QtPage* page = zu::bench::makePage(*container);
        pages.emplace(kind, Kept{std::move(container), page});
      }
    }
  }
  ~OwnPages() {
    for (auto& [kind, kept] : pages) {
      kept.page->release();
    }
  }
  OwnPages(const OwnPages&) = delete;
  OwnPages& operator=(const OwnPages&) = delete;

  void loadAndSave(std::size_t index) {
    BenchPropertySet& set = sets[index];
    QtPage* page = pages.at(static_cast<int>(set.type)).page;
    page->load(&set);
    page->save(&set, set.holdsLoggingGroup);
  }

 private:
  // The plant's formats are "Format 1" to "Format 20"; the lean host offers
  // "Format 0" to "Format 20".
  static constexpr std::size_t kFormats = 20;

  struct Kept {
    std::unique_ptr<BenchContainer> container;
    QtPage* page;
  };

  template <typename Value>
  static std::optional<Value> valueOf(const VariableRecord& record, const char* name) {
    const auto found = record.properties.find(name);
    if (found == record.properties.end()) {
      return std::nullopt;
    }
    const Value* value = std::get_if<Value>(&found->second);
    return value != nullptr ? std::optional<Value>(*value) : std::nullopt;
  }

  static BenchPropertySet setOf(const VariableRecord& record, int kind) {
    BenchPropertySet set(zu::variable::TypeHandle{static_cast<std::uint32_t>(kind)});
    set.holdsLoggingGroup = record.groups.contains(QStringLiteral("Logging"));
    set.logData = valueOf<bool>(record, "Logging:LogData");
    set.logEvents = valueOf<bool>(record, "Logging:LogEvents");
    set.valueResolution = valueOf<double>(record, "Logging:ValueRes");
    set.deadband = valueOf<double>(record, "Logging:Deadband");
    set.logFormat = valueOf<std::string>(record, "Logging:LogFormat");
    return set;
  }

  BenchDialogHost host;
  std::vector<BenchPropertySet> sets;
  std::map<int, Kept> pages;
};

// The preview's pages for the plant's variables as a headless run keeps
// them: one page for each data type, over the preview's host, and each
// variable as the preview's property set made from its record.
class RunPages {
 public:
  RunPages(const std::vector<VariableRecord>& records, zu::preview::PageServices& services) {
    for (const VariableRecord& record : records) {
      sets.push_back(VariableRecords::toSet(record, services.types));
      if (byType.count(record.dataType) == 0) {
        byType.emplace(record.dataType,
                       std::make_unique<zu::preview::PageSlot>(services, *sets.back()));
      }
      slotOf.push_back(byType.at(record.dataType).get());
    }
  }

  void loadAndSave(std::size_t index) {
    zu::preview::PreviewPropertySet& set = *sets[index];
    slotOf[index]->loadFrom(set);
    slotOf[index]->saveInto(set, set.holds(VariableRecords::kLoggingGroup));
  }

 private:
  std::vector<std::unique_ptr<zu::preview::PreviewPropertySet>> sets;
  std::map<QString, std::unique_ptr<zu::preview::PageSlot>> byType;
  std::vector<zu::preview::PageSlot*> slotOf;
};

// The page's share of a headless run against the module's own figures for
// the same mix, the plant's variables in turn. The subject: with "records" 0,
// the variable loaded into and saved from the page the run keeps for its
// data type, over the preview's host and property set; with "records" 1, all
// the run does for a variable beside its file (its record made a property
// set, the page's load and save, the record made again, and its change
// lines). The floor: the same variable loaded into and saved from a page
// kept for its kind over the lean host and property set. "ratio" and
// "mean_ratio" are the subject's over the floor's.
void BM_PreviewPageShare(benchmark::State& state) {
  const PageModule* loaded = zu::bench::previewModule(state);
  if (loaded == nullptr) {
    return;
  }
  if (zu::bench::pageFactory() == nullptr) {
    zu::bench::fail(state, zu::bench::pageFactoryError());
    return;
  }
  constexpr int kVariables = 1000;
  VariablesSession session(*loaded, VariablesText(Plant::text(kVariables), "plant.json"), {});
  std::vector<VariableRecord> records;
  for (int index = 0; index < kVariables; ++index) {
    records.push_back(session.storedVariable(index));
  }
  const bool withRecords = state.range(0) == 1;
  RunPages pages(records, session.services());
  zu::preview::HeadlessApply run(session.services(), session.text().header().enumerations);
  OwnPages own(records, session.services().types);
  std::size_t at = 0;
  zu::bench::compareWithFloor(
      state,
      [&] {
        if (withRecords) {
          benchmark::DoNotOptimize(run.save(records[at]));
        } else {
          pages.loadAndSave(at);
        }
      },
      [&] { own.loadAndSave(at); }, [&] { at = (at + 1) % records.size(); });
}
BENCHMARK(BM_PreviewPageShare)
    ->ArgName("records")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
