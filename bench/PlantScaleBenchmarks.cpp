// The preview at plant scale, 1,000 to 1,000,000 variables of a realistic mix
// (bench/Plant): the runs without a window as a script starts them, each a
// process of its own with its wall time and peak memory, and the dialog's
// open, visit, edit, Apply and Cancel, and its memory over 10,000 visits.
#include <malloc.h>

#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <memory>

#include "bench/FirstPaint.h"
#include "bench/Measure.h"
#include "bench/Plant.h"
#include "bench/PreviewModule.h"
#include "preview/app/PreviewDialog.h"
#include "preview/app/VariableFilter.h"
#include "preview/app/VariableListModel.h"
#include "preview/disk/FileAccess.h"
#include "preview/module/PageModule.h"
#include "preview/session/VariableList.h"
#include "preview/session/VariablesSession.h"
#include "preview/text/VariablesText.h"
#include "tests/process/PeakRun.h"

namespace {

using zu::bench::fail;
using zu::bench::Plant;
using zu::preview::FileAccess;
using zu::preview::PageModule;
using zu::preview::PreviewDialog;
using zu::preview::VariableFilter;
using zu::preview::VariableListModel;
using zu::preview::VariablesSession;
using zu::preview::VariablesText;
using zu::testing::PeakRun;

constexpr double kMiB = 1024.0 * 1024.0;
constexpr double kKiBPerMiB = 1024.0;

// The last applies to a copy of the file in its own place, as --apply
// without --output does.
const char* const kModes[] = {"--apply", "--dry-run", "--print", "--apply in place"};
constexpr std::int64_t kApplyInPlace = 3;

// The arguments of one headless run of the mode over the file; an --apply
// writes to output.
QStringList headlessArguments(std::int64_t mode, const QString& input, const QString& output) {
  const bool inPlace = mode == kApplyInPlace;
  QStringList arguments{"--module", LOGGING_MODULE_PATH, "--variables", inPlace ? output : input};
  if (inPlace) {
    return arguments << "--apply";
  }
  if (mode == 0) {
    arguments << "--output" << output;
  }
  return arguments << kModes[mode];
}

// Before each run: no output, or a fresh copy of the file to apply in place.
void prepareOutput(std::int64_t mode, const QString& input, const QString& output) {
  QFile::remove(output);
  if (mode == kApplyInPlace) {
    QFile::copy(input, output);
  }
}

// A headless run of the preview: a million variables take minutes.
PeakRun headlessRun(const QStringList& arguments) {
  constexpr int kMilliseconds = 30 * 60 * 1000;
  return PeakRun::of(LOGGING_PREVIEW_PATH, arguments, QProcessEnvironment(), kMilliseconds);
}

// The same run over a file of one variable: what starting the program, Qt,
// the module and a page cost in time and memory, whatever the file.
const PeakRun& baseRun(std::int64_t mode, const QString& output) {
  static std::map<std::int64_t, PeakRun> runs;
  auto found = runs.find(mode);
  if (found == runs.end()) {
    const QString input = Plant::file(1);
    prepareOutput(mode, input, output);
    found = runs.emplace(mode, headlessRun(headlessArguments(mode, input, output))).first;
  }
  return found->second;
}

void BM_PreviewHeadless(benchmark::State& state) {
  const std::int64_t mode = state.range(0);
  const std::int64_t variables = state.range(1);
  const QString input = Plant::file(variables);
  const QTemporaryDir dir;
  const QString output = dir.filePath(QStringLiteral("out.json"));
  const PeakRun& base = baseRun(mode, output);
  double seconds = 0.0;
  double peak = 0.0;
  for (auto _ : state) {
    prepareOutput(mode, input, output);
    const PeakRun run = headlessRun(headlessArguments(mode, input, output));
    if (run.exitStatus != 0) {
      fail(state, "the preview ended with status " + std::to_string(run.exitStatus));
      return;
    }
    state.SetIterationTime(run.seconds);
    seconds += run.seconds;
    peak = std::max(peak, run.peakKiB / kKiBPerMiB);
  }
  const auto runs = static_cast<double>(state.iterations());
  const auto count = static_cast<double>(variables);
  const double fileMiB = static_cast<double>(QFileInfo(input).size()) / kMiB;
  const double baseMiB = base.peakKiB / kKiBPerMiB;
  state.counters["per_variable"] = seconds / runs / count;
  state.counters["net_per_variable"] = (seconds / runs - base.seconds) / count;
  state.counters["peak_MiB"] = peak;
  state.counters["base_MiB"] = baseMiB;
  state.counters["file_MiB"] = fileMiB;
  state.counters["net_peak_per_file"] = (peak - baseMiB) / fileMiB;
  state.SetLabel(kModes[mode]);
}

void headlessArgs(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgNames({"mode", "variables"});
  for (std::int64_t mode = 0; mode < 4; ++mode) {
    for (const std::int64_t size : Plant::sizes()) {
      benchmark->Args({mode, size});
    }
  }
}
BENCHMARK(BM_PreviewHeadless)
    ->Apply(headlessArgs)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Beside the preview, what other programs take over the same file: jq
// setting one property in every variable (its whole parse and print; as a
// map over the list, since jq 1.6 takes minutes over a path update of every
// element at 100,000), and cp followed by sync (moving the bytes to the disk
// and no more).
const char* const kPeers[] = {"jq", "cp and sync"};

void BM_PlantFilePeers(benchmark::State& state) {
  const std::int64_t peer = state.range(0);
  const std::int64_t variables = state.range(1);
  const QString input = Plant::file(variables);
  const QTemporaryDir dir;
  const QString output = dir.filePath(QStringLiteral("out.json"));
  const QString script =
      peer == 0
          ? QStringLiteral(
                R"(jq '.variables |= map(.properties["Logging:LogEvents"] = false)' "$0" > "$1")")
          : QStringLiteral(R"(cp "$0" "$1" && sync)");
  double seconds = 0.0;
  for (auto _ : state) {
    QFile::remove(output);
    const PeakRun run = PeakRun::of(QStringLiteral("/bin/sh"), {"-c", script, input, output});
    if (run.exitStatus != 0) {
      fail(state,
           std::string(kPeers[peer]) + " ended with status " + std::to_string(run.exitStatus));
      return;
    }
    state.SetIterationTime(run.seconds);
    seconds += run.seconds;
  }
  state.counters["per_variable"] =
      seconds / static_cast<double>(state.iterations()) / static_cast<double>(variables);
  state.SetLabel(kPeers[peer]);
}

void peerArgs(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgNames({"peer", "variables"});
  for (std::int64_t peer = 0; peer < 2; ++peer) {
    for (const std::int64_t size : Plant::sizes()) {
      benchmark->Args({peer, size});
    }
  }
}
BENCHMARK(BM_PlantFilePeers)
    ->Apply(peerArgs)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The plant's file copied into a folder of its own and read as the program
// reads it: the session saves it in place, as the dialog a user opens on it.
std::unique_ptr<VariablesSession> sessionOnCopy(const PageModule& module, std::int64_t variables,
                                                const QString& path) {
  QFile::copy(Plant::file(variables), path);
  zu::preview::FileState read;
  QByteArray bytes = FileAccess::readRegular(path, FileAccess::kSizeLimit, &read);
  return std::make_unique<VariablesSession>(module, VariablesText(std::move(bytes), path),
                                            VariablesSession::Settings{path, false, path, read});
}

// A dialog over a copy of the plant's file, shown and painted once, as a
// user opens it: it reads the file and saves it in place.
struct OpenDialog {
  OpenDialog(const PageModule& module, std::int64_t variables)
      : path(dir.filePath(QStringLiteral("variables.json"))),
        dialog(sessionOnCopy(module, variables, path)) {
    dialog.setAttribute(Qt::WA_DontShowOnScreen);
    zu::bench::FirstPaint::showAndPaint(dialog);
    dialog.setDiscardQuestion([] { return QMessageBox::Discard; });
  }

  // Spread over the whole list, numeric variables of the group only (the
  // first four of every ten), a different one for each step up to a tenth
  // of the variables: 7919 is prime to every count of tens.
  static int numericAt(std::int64_t step, std::int64_t variables) {
    const std::int64_t tens = variables / 10;
    return static_cast<int>(step * 7919 % tens * 10 + step % 4);
  }

  QCheckBox* eventsBox() {
    QWidget* page = dialog.findChild<QStackedWidget*>(QStringLiteral("pageStack"))->currentWidget();
    for (QCheckBox* box : page->findChildren<QCheckBox*>()) {
      if (box->text() == QLatin1String("Log Alarms && Events")) {
        return box;
      }
    }
    return nullptr;
  }

  // Shows the numeric variable and changes one setting on its page.
  bool change(int index) {
    dialog.selectVariable(index);
    QCheckBox* box = eventsBox();
    if (box == nullptr) {
      return false;
    }
    box->click();
    zu::bench::settle();
    return true;
  }

  const QTemporaryDir dir;
  const QString path;
  PreviewDialog dialog;
};

void sizeArgs(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgName("variables");
  for (const std::int64_t size : Plant::sizes()) {
    benchmark->Arg(size);
  }
}

// The dialog over the plant of the benchmark's size, or none where the
// module did not load (the benchmark then has failed).
std::unique_ptr<OpenDialog> openDialog(benchmark::State& state) {
  const PageModule* loaded = zu::bench::previewModule(state);
  if (loaded == nullptr) {
    return nullptr;
  }
  return std::make_unique<OpenDialog>(*loaded, state.range(0));
}

// From the file's text read (its reading timed in BM_PreviewDocumentMemory)
// to the dialog's first complete paint.
void BM_PreviewDialogOpen(benchmark::State& state) {
  const PageModule* loaded = zu::bench::previewModule(state);
  if (loaded == nullptr) {
    return;
  }
  const QTemporaryDir dir;
  const QString path = dir.filePath("v.json");
  for (auto _ : state) {
    state.PauseTiming();
    VariablesText text(Plant::text(state.range(0)), path);
    state.ResumeTiming();
    auto dialog = std::make_unique<PreviewDialog>(std::make_unique<VariablesSession>(
        *loaded, std::move(text), VariablesSession::Settings{path, false}));
    dialog->setAttribute(Qt::WA_DontShowOnScreen);
    if (!zu::bench::FirstPaint::showAndPaint(*dialog)) {
      fail(state, "the dialog was never painted");
    }
    state.PauseTiming();
    dialog.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PreviewDialogOpen)->Apply(sizeArgs)->Unit(benchmark::kMillisecond);

// A first visit of a variable: its page built, loaded, tracked and shown.
void BM_PreviewDialogVisit(benchmark::State& state) {
  const std::unique_ptr<OpenDialog> open = openDialog(state);
  if (!open) {
    return;
  }
  std::int64_t step = 1;
  for (auto _ : state) {
    open->dialog.selectVariable(OpenDialog::numericAt(step++, state.range(0)));
    zu::bench::settle();
  }
}
BENCHMARK(BM_PreviewDialogVisit)->Apply(sizeArgs)->Unit(benchmark::kMicrosecond);

// One click on the page on show: the scratch save, the differences, the row
// in the Changes view and the mark in the list.
void BM_PreviewDialogEdit(benchmark::State& state) {
  const std::unique_ptr<OpenDialog> open = openDialog(state);
  if (!open) {
    return;
  }
  open->dialog.selectVariable(OpenDialog::numericAt(1, state.range(0)));
  QCheckBox* box = open->eventsBox();
  if (box == nullptr) {
    fail(state, "no Log Alarms && Events on the page");
    return;
  }
  for (auto _ : state) {
    box->click();
    zu::bench::settle();
  }
}
BENCHMARK(BM_PreviewDialogEdit)->Apply(sizeArgs)->Unit(benchmark::kMicrosecond);

// The costs that must not grow with the plant, each as a ratio to the same
// work at a small size, which scripts/bench --ci gates (BM_ScaleRatio):
// machine load weighs on both sides of a ratio alike.

// A click at 100,000 variables against one at 1,000: a click repaints its
// row alone and lays out no other (with the list laying out every row, 3.2 ms
// against 0.54 ms).
void BM_ScaleRatioDialogClick(benchmark::State& state) {
  const PageModule* loaded = zu::bench::previewModule(state);
  if (loaded == nullptr) {
    return;
  }
  OpenDialog many(*loaded, 100000);
  OpenDialog few(*loaded, 1000);
  many.dialog.selectVariable(OpenDialog::numericAt(1, 100000));
  few.dialog.selectVariable(OpenDialog::numericAt(1, 1000));
  QCheckBox* manyBox = many.eventsBox();
  QCheckBox* fewBox = few.eventsBox();
  if (manyBox == nullptr || fewBox == nullptr) {
    fail(state, "no Log Alarms && Events on the page");
    return;
  }
  // With the events delivered after each, timers too, as the event loop does.
  const auto click = [](QCheckBox* box) {
    return [box] {
      box->click();
      QCoreApplication::processEvents();
    };
  };
  zu::bench::compareWithFloor(state, click(manyBox), click(fewBox));
}
BENCHMARK(BM_ScaleRatioDialogClick)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Apply by the program over 1,600 variables against 200, per variable: the
// start-up is in both runs and weighs more in the smaller one, so a cost that
// grows with the count shows as a ratio well above 1.
void BM_ScaleRatioApplyPerVariable(benchmark::State& state) {
  constexpr std::int64_t kFew = 200;
  constexpr std::int64_t kMany = 1600;
  const QTemporaryDir dir;
  const QString output = dir.filePath(QStringLiteral("out.json"));
  const auto apply = [&state, &output](std::int64_t variables) {
    return [&state, &output, variables] {
      QFile::remove(output);
      const PeakRun run = headlessRun(headlessArguments(0, Plant::file(variables), output));
      if (run.exitStatus != 0) {
        fail(state, "the preview ended with status " + std::to_string(run.exitStatus));
      }
    };
  };
  Plant::file(kFew);
  Plant::file(kMany);
  zu::bench::compareWithFloor(state, apply(kMany), apply(kFew));
  for (const char* counter : {"ratio", "mean_ratio"}) {
    state.counters[counter] = state.counters[counter] * kFew / kMany;
  }
}
BENCHMARK(BM_ScaleRatioApplyPerVariable)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Names alone, as the dialog's list reads them, none pending.
class Names : public zu::preview::VariableList {
 public:
  explicit Names(QStringList names) : names(std::move(names)) {}
  int count() const override { return static_cast<int>(names.size()); }
  QString name(int index) const override { return names[index]; }
  bool isPending(int) const override { return false; }

 private:
  QStringList names;
};

// Of the names plants give, 100 to a unit and 100 units to an area, those of
// count whose unit passes.
Names plantNames(int count, const std::function<bool(int unit)>& passes) {
  QStringList names;
  for (int index = 0; index < count; ++index) {
    if (passes(index / 100 % 100)) {
      names << QStringLiteral("Area%1.Unit%2.Tag%3")
                   .arg(index / 10000)
                   .arg(index / 100 % 100)
                   .arg(index % 100);
    }
  }
  return Names(names);
}

// A text that adds to the filter's over 200,000 names, of which "Unit42"
// lists one in a hundred, against the same over the 2,000 names it lists:
// the filter looks again only at the rows listed, not at every name.
void BM_ScaleRatioFilterNarrow(benchmark::State& state) {
  const Names all = plantNames(200000, [](int) { return true; });
  const Names unit42 = plantNames(200000, [](int unit) { return unit == 42; });
  VariableListModel allNames(all);
  VariableListModel unit42Names(unit42);
  VariableFilter many(allNames);
  VariableFilter few(unit42Names);
  const QString listed = QStringLiteral("Unit42");
  const QString typed = QStringLiteral("Unit42.Tag7");
  const auto back = [&] {
    many.setPattern(listed);
    few.setPattern(listed);
  };
  back();
  many.setPattern(typed);
  few.setPattern(typed);
  if (many.rowCount() != 220 || few.rowCount() != 220) {
    fail(state, "the filter listed " + std::to_string(many.rowCount()) + " and " +
                    std::to_string(few.rowCount()) + " rows, not 220");
    return;
  }
  back();
  const auto narrow = [&typed](VariableFilter& list) {
    return [&list, &typed] { list.setPattern(typed); };
  };
  zu::bench::compareWithFloor(state, narrow(many), narrow(few), back);
}
BENCHMARK(BM_ScaleRatioFilterNarrow)
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// A key typed into the filter above the list: the list narrowed to the
// names that hold the text, then widened again as the key is taken back.
void BM_PreviewDialogFilter(benchmark::State& state) {
  const std::unique_ptr<OpenDialog> open = openDialog(state);
  if (!open) {
    return;
  }
  auto* field = open->dialog.findChild<QLineEdit*>(QStringLiteral("variableFilter"));
  const char* const typed[] = {"Tag7", "Tag"};
  int next = 0;
  for (auto _ : state) {
    field->setText(QString::fromLatin1(typed[next]));
    next = 1 - next;
    zu::bench::settle();
  }
}
BENCHMARK(BM_PreviewDialogFilter)->Apply(sizeArgs)->Unit(benchmark::kMillisecond);

// One key typed into the filter, from the text before it (set untimed): the
// time of that key alone.
void typeKey(benchmark::State& state, const char* before, const char* typed) {
  const std::unique_ptr<OpenDialog> open = openDialog(state);
  if (!open) {
    return;
  }
  auto* field = open->dialog.findChild<QLineEdit*>(QStringLiteral("variableFilter"));
  for (auto _ : state) {
    state.PauseTiming();
    field->setText(QString::fromLatin1(before));
    zu::bench::settle();
    state.ResumeTiming();
    field->setText(QString::fromLatin1(typed));
    zu::bench::settle();
  }
}

// A key that adds to the text: of every name listed, those that hold it.
void BM_PreviewDialogFilterNarrow(benchmark::State& state) { typeKey(state, "Tag", "Tag7"); }
BENCHMARK(BM_PreviewDialogFilterNarrow)->Apply(sizeArgs)->Unit(benchmark::kMillisecond);

// A key taken back: every name looked at again, all of them listed.
void BM_PreviewDialogFilterWiden(benchmark::State& state) { typeKey(state, "Tag7", "Tag"); }
BENCHMARK(BM_PreviewDialogFilterWiden)->Apply(sizeArgs)->Unit(benchmark::kMillisecond);

// Wildcards, which match each name whole: a key that adds to them, too, looks
// at every name again.
void BM_PreviewDialogFilterWildcards(benchmark::State& state) { typeKey(state, "*Tag*", "*Tag7*"); }
BENCHMARK(BM_PreviewDialogFilterWildcards)->Apply(sizeArgs)->Unit(benchmark::kMillisecond);

// The dialog with that many variables changed, one setting each.
bool changeMany(benchmark::State& state, OpenDialog& open, std::int64_t pending) {
  for (std::int64_t step = 0; step < pending; ++step) {
    if (!open.change(OpenDialog::numericAt(step, state.range(0)))) {
      fail(state, "no Log Alarms && Events on the page");
      return false;
    }
  }
  if (static_cast<std::int64_t>(open.dialog.pendingChanges().size()) < pending) {
    fail(state, "fewer changes pending than made");
    return false;
  }
  return true;
}

// A thousand changes where the plant has room for them (a thousand
// variables hold 400 numeric ones in the group: a hundred there), and ten
// thousand beside them to show the cost flat in the count.
void pendingArgs(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgNames({"variables", "pending"});
  for (const std::int64_t size : Plant::sizes()) {
    if (size >= 100000) {
      benchmark->Args({size, 1000});
      benchmark->Args({size, 10000});
    } else {
      benchmark->Args({size, 100});
    }
  }
}

// Apply, or Cancel with its question answered "discard", with that many
// variables changed: only their texts, marks and rows are touched, and Apply
// writes the file in place.
template <typename Close>
void closeWithPending(benchmark::State& state, Close close) {
  const PageModule* loaded = zu::bench::previewModule(state);
  if (loaded == nullptr) {
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto open = std::make_unique<OpenDialog>(*loaded, state.range(0));
    if (!changeMany(state, *open, state.range(1))) {
      return;
    }
    state.ResumeTiming();
    close(state, open->dialog);
    zu::bench::settle();
    state.PauseTiming();
    open.reset();
    state.ResumeTiming();
  }
  state.counters["per_change"] = benchmark::Counter(
      static_cast<double>(state.range(1)),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_PreviewDialogApplyPending(benchmark::State& state) {
  closeWithPending(state, [](benchmark::State& running, PreviewDialog& dialog) {
    if (!dialog.apply()) {
      fail(running, dialog.statusText().toStdString());
    }
  });
}
BENCHMARK(BM_PreviewDialogApplyPending)
    ->Apply(pendingArgs)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_PreviewDialogCancelPending(benchmark::State& state) {
  closeWithPending(state,
                   [](benchmark::State& /*running*/, PreviewDialog& dialog) { dialog.reject(); });
}
BENCHMARK(BM_PreviewDialogCancelPending)
    ->Apply(pendingArgs)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The heap in use, as glibc counts it: blocks of its arenas and mapped ones.
double heapMiB() {
  const struct mallinfo2 info = ::mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / kMiB;
}

// What the file read holds on the heap, against the file's size: the share
// of the headless runs' peak that is the variables file itself, its text and
// where each variable stands in it.
void BM_PreviewDocumentMemory(benchmark::State& state) {
  const QString path = Plant::file(state.range(0));
  const double fileMiB = static_cast<double>(QFileInfo(path).size()) / kMiB;
  for (auto _ : state) {
    const double before = heapMiB();
    const VariablesText text(FileAccess::readRegular(path, FileAccess::kSizeLimit), path);
    const double held = heapMiB() - before;
    state.counters["held_MiB"] = held;
    state.counters["file_MiB"] = fileMiB;
    state.counters["per_file"] = held / fileMiB;
    state.counters["source_MiB"] = static_cast<double>(text.bytes().size()) / kMiB;
  }
}
BENCHMARK(BM_PreviewDocumentMemory)->Apply(sizeArgs)->Iterations(1)->Unit(benchmark::kMillisecond);

// The preview's reader against RapidJSON's own SAX pass over the same text,
// which it is built on: the pass alone, with every event dropped, is the
// floor of what reading the file can cost; the rest is the preview's (its
// nodes of each variable, the checks of its shape and names, the places).
struct NoEvents : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, NoEvents> {};

void BM_PlantTextRead(benchmark::State& state) {
  const bool preview = state.range(0) == 1;
  const QByteArray& text = Plant::text(state.range(1));
  for (auto _ : state) {
    if (preview) {
      const VariablesText read(text, QStringLiteral("plant.json"));
      benchmark::DoNotOptimize(read.count());
    } else {
      rapidjson::Reader reader;
      rapidjson::MemoryStream bytes(text.constData(), static_cast<std::size_t>(text.size()));
      NoEvents events;
      benchmark::DoNotOptimize(reader.Parse<rapidjson::kParseNumbersAsStringsFlag |
                                            rapidjson::kParseValidateEncodingFlag>(bytes, events));
    }
  }
  state.SetBytesProcessed(state.iterations() * text.size());
  state.SetLabel(preview ? "the preview's reader" : "RapidJSON's SAX pass");
}

void readArgs(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgNames({"preview", "variables"});
  for (std::int64_t preview = 0; preview < 2; ++preview) {
    for (const std::int64_t size : Plant::sizes()) {
      benchmark->Args({preview, size});
    }
  }
}
BENCHMARK(BM_PlantTextRead)->Apply(readArgs)->Unit(benchmark::kMillisecond);

// 10,000 first visits, without changes of the user's: the heap after them
// against the heap after the open, and the changes the pages made on their
// own at load, which are kept.
void BM_PreviewDialogMemory(benchmark::State& state) {
  const PageModule* loaded = zu::bench::previewModule(state);
  if (loaded == nullptr) {
    return;
  }
  constexpr std::int64_t kVisits = 10000;
  // The plant's own text, which the dialog shares, is made first, so that
  // what is counted is the dialog's whichever benchmarks ran before.
  Plant::text(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    const double before = heapMiB();
    auto open = std::make_unique<OpenDialog>(*loaded, state.range(0));
    const double opened = heapMiB();
    state.ResumeTiming();
    for (std::int64_t step = 0; step < kVisits; ++step) {
      open->dialog.selectVariable(static_cast<int>(step * 7919 % state.range(0)));
      zu::bench::settle();
    }
    state.PauseTiming();
    const double visited = heapMiB();
    state.counters["open_MiB"] = opened - before;
    state.counters["open_per_file"] =
        (opened - before) / (static_cast<double>(Plant::text(state.range(0)).size()) / kMiB);
    state.counters["visited_MiB"] = visited - before;
    state.counters["growth"] = (visited - before) / (opened - before);
    state.counters["pending"] = static_cast<double>(open->dialog.pendingChanges().size());
    open.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PreviewDialogMemory)->Apply(sizeArgs)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
