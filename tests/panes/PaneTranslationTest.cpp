// Captions go through Qt's translation lookup when a pane is built: the analog
// pane in its own class's context, the other two in QObject's.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QTranslator>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "panes/AnalogPane.h"
#include "panes/CustomPane.h"
#include "panes/StringPane.h"
#include "tests/panes/PaneTest.h"

namespace zu::testing {
namespace {

using variable::dialog::plugins::AnalogPane;
using variable::dialog::plugins::CustomPane;
using variable::dialog::plugins::StringPane;

const char kAnalogContext[] = "zu::variable::dialog::plugins::AnalogPane";

struct Translation {
  const char* context;
  const char* source;
  const char* translation;
};

// translate() stops at the first row whose source matches, so a source text may stand here only
// once, whatever its context.
const Translation kTranslations[] = {
    {kAnalogContext, "Value Resolution", "Wertauflösung"},
    {kAnalogContext, "Value Deadband", "Totband"},
    {"QObject", "Logging Format", "Protokollformat"},
    {"QObject", "Log data", "Daten protokollieren"},
};

// Translates the captions in their own contexts only, and anything else it
// knows, the suffix included, into a marker that shows a lookup where none
// belongs.
class RecordingTranslator : public QTranslator {
 public:
  struct Request {
    std::string context;
    std::string source;
    bool disambiguated;
  };

  // Logs each lookup, then answers by source and context: "Log data" in QObject gives "Daten
  // protokollieren", but the same text in the analog context gives "(wrong context)", which fails
  // the caption comparison.
  QString translate(const char* context, const char* sourceText, const char* disambiguation,
                    int n) const override {
    (void)n;
    const std::string inContext = context != nullptr ? context : "";
    const std::string source = sourceText != nullptr ? sourceText : "";
    // A null and an empty disambiguation both count as none.
    requests.push_back({inContext, source, disambiguation != nullptr && *disambiguation != 0});
    for (const Translation& known : kTranslations) {
      if (source == known.source) {
        return inContext == known.context ? QString::fromUtf8(known.translation)
                                          : QStringLiteral("(wrong context)");
      }
    }
    // A null QString tells Qt that there is no translation here, so it goes on to the next
    // translator or falls back to the source text.
    return source == " %" ? QStringLiteral("(translated suffix)") : QString();
  }
  // A QTranslator without a loaded file reports itself empty, and installTranslator() then returns
  // false, which would fail the ASSERT_TRUE in SetUp().
  bool isEmpty() const override { return false; }

  std::vector<Request> requestsFor(const std::string& source) const {
    std::vector<Request> found;
    for (const Request& request : requests) {
      if (request.source == source) {
        found.push_back(request);
      }
    }
    return found;
  }

 private:
  // Mutable because translate() is const in QTranslator yet has to log.
  mutable std::vector<Request> requests;
};

// captions reads the texts shown by a built pane in the same order as sources, because the two
// lists are compared position by position.
struct TranslatedPane {
  const char* label;
  std::function<std::unique_ptr<QWidget>(FakeHost&)> make;
  std::function<QStringList(QWidget&)> captions;
  std::vector<const char*> sources;
};

void PrintTo(const TranslatedPane& row, std::ostream* out) { *out << row.label; }

QStringList analogCaptions(QWidget& pane) {
  return {labeledEditorAt(analogColumn(pane), 0).caption->text(),
          labeledEditorAt(analogColumn(pane), 1).caption->text()};
}

const TranslatedPane kTranslatedPanes[] = {
    {"Analog",
     [](FakeHost&) { return std::make_unique<AnalogPane>(nullptr); },
     analogCaptions,
     {"Value Resolution", "Value Deadband"}},
    {"String",
     [](FakeHost& host) { return std::make_unique<StringPane>(&host.dialogHost, nullptr); },
     [](QWidget& pane) { return QStringList{labeledEditorAt(pane.layout(), 0).caption->text()}; },
     {"Logging Format"}},
    {"Custom",
     [](FakeHost&) { return std::make_unique<CustomPane>(nullptr); },
     [](QWidget& pane) { return QStringList{logDataCheckBox(pane)->text()}; },
     {"Log data"}},
};

// The translator is installed before any pane of the test is built.
class TranslatedPaneTest : public PaneTest {
 protected:
  // Captions are looked up during construction, so the panes are built in the test bodies; a pane
  // built by a member initializer would come before SetUp() and miss the translator.
  void SetUp() override { ASSERT_TRUE(QCoreApplication::installTranslator(&translator)); }
  // Takes the translator out of the application before the member is destroyed and before the next
  // test builds a pane.
  void TearDown() override { QCoreApplication::removeTranslator(&translator); }

  RecordingTranslator translator;
};

class PaneTranslation : public TranslatedPaneTest,
                        public ::testing::WithParamInterface<TranslatedPane> {};

TEST_P(PaneTranslation, ShowsCaptionsTranslatedInThePanesContext) {
  std::unique_ptr<QWidget> pane = GetParam().make(host);
  QStringList expected;
  for (const char* source : GetParam().sources) {
    for (const Translation& known : kTranslations) {
      if (std::string(source) == known.source) {
        expected << QString::fromUtf8(known.translation);
      }
    }
  }
  // Guards the table lookup: a source with no row in kTranslations would leave expected too short.
  ASSERT_EQ(expected.size(), static_cast<int>(GetParam().sources.size()));
  EXPECT_EQ(GetParam().captions(*pane), expected);
}

TEST_P(PaneTranslation, LooksEachCaptionUpOnceWithoutDisambiguation) {
  std::unique_ptr<QWidget> pane = GetParam().make(host);
  for (const char* source : GetParam().sources) {
    SCOPED_TRACE(source);
    const std::vector<RecordingTranslator::Request> requests = translator.requestsFor(source);
    // The log starts empty for each test, since the translator is a fixture member and GoogleTest
    // makes a new fixture per test.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests.front().disambiguated);
  }
}

INSTANTIATE_TEST_SUITE_P(Panes, PaneTranslation, ::testing::ValuesIn(kTranslatedPanes),
                         [](const ::testing::TestParamInfo<TranslatedPane>& info) {
                           return std::string(info.param.label);
                         });

TEST_F(TranslatedPaneTest, PercentSuffixIsNotTranslated) {
  AnalogPane pane(nullptr);
  QDoubleSpinBox* deadband = deadbandSpinBox(pane);
  ASSERT_NE(deadband, nullptr);
  EXPECT_EQ(deadband->suffix(), QStringLiteral(" %"));
  // The translator has a marker for " %", so a lookup that was used would change the suffix; the
  // empty log also rules out one whose result was thrown away.
  EXPECT_TRUE(translator.requestsFor(" %").empty());
}

}  // namespace
}  // namespace zu::testing
