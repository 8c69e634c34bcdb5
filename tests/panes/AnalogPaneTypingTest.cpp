// What the user types into the analog pane's spin boxes, in the user's
// language: a number here never has thousands separators, so a point typed
// where the locale writes a decimal comma is that comma, and the locale's own
// thousands separator is refused.
#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <memory>
#include <ostream>
#include <string>

#include "panes/AnalogPane.h"
#include "tests/panes/PaneTest.h"

namespace zu::testing {
namespace {

using variable::dialog::plugins::AnalogPane;

struct TypingCase {
  const char* label;
  const char* locale;
  bool onTheWidget;  // the pane's own locale, else the application's default
  bool onDeadband;
  const char* typed;
  double value;   // in the spin box: the deadband in percent
  double pasted;  // once pasted whole: a text refused leaves the value loaded before
};

void PrintTo(const TypingCase& row, std::ostream* out) { *out << row.label; }

const TypingCase kTypingCases[] = {
    {"GermanPointIsTheDecimalComma", "de_DE", false, false, "0.25", 0.25, 0.25},
    {"GermanOwnCommaStillReads", "de_DE", false, false, "0,25", 0.25, 0.25},
    {"GermanPaneLocale", "de_DE", true, false, "0.25", 0.25, 0.25},
    {"GermanDeadband", "de_DE", false, true, "0.5", 0.5, 0.5},
    {"GermanPointOnceOnly", "de_DE", false, false, "1.000", 1.0, 1.0},
    {"ArabicPointIsTheDecimalSeparator", "ar", false, false, "0.25", 0.25, 0.25},
    {"ArabicPaneLocale", "ar", true, true, "12.5", 12.5, 12.5},
    {"FrenchPointIsTheDecimalComma", "fr_FR", false, false, "0.25", 0.25, 0.25},
    {"EnglishPointAsEver", "en_US", false, false, "0.25", 0.25, 0.25},
    {"EnglishThousandsSeparatorRefused", "en_US", false, false, "1,5", 15.0, 0.01},
};

class AnalogPaneTyping : public PaneTest, public ::testing::WithParamInterface<TypingCase> {
 protected:
  AnalogPaneTyping() {
    const QLocale locale(GetParam().locale);
    if (!GetParam().onTheWidget) {
      QLocale::setDefault(locale);
    }
    pane = std::make_unique<AnalogPane>(nullptr);
    if (GetParam().onTheWidget) {
      pane->setLocale(locale);
    }
    editor = GetParam().onDeadband ? deadbandSpinBox(*pane) : resolutionSpinBox(*pane);
    pane->load(&host.set);  // the defaults: 0.01 and 1 %
  }
  ~AnalogPaneTyping() override { QLocale::setDefault(QLocale::c()); }

  // Replaces the text with what the user types, and ends the entry with Return.
  void type(const char* text) {
    pane->show();
    editor->setFocus();
    editor->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(editor, QString::fromLatin1(text));
    QTest::keyClick(editor, Qt::Key_Return);
  }

  std::unique_ptr<AnalogPane> pane;
  QDoubleSpinBox* editor = nullptr;
};

TEST_P(AnalogPaneTyping, TheSpinBoxReadsWhatTheUserMeant) {
  ASSERT_NE(editor, nullptr);
  type(GetParam().typed);
  EXPECT_EQ(editor->value(), GetParam().value);
  EXPECT_EQ(editor->text(), editor->textFromValue(GetParam().value) + editor->suffix());
}

// Pasting inserts the whole text at once, as QLineEdit::paste does.
TEST_P(AnalogPaneTyping, PastedTextIsReadTheSame) {
  ASSERT_NE(editor, nullptr);
  pane->show();
  auto* line = editor->findChild<QLineEdit*>();
  line->selectAll();
  line->insert(QString::fromLatin1(GetParam().typed));
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(editor->value(), GetParam().pasted);
}

TEST_P(AnalogPaneTyping, SaveWritesWhatTheUserMeant) {
  ASSERT_NE(editor, nullptr);
  type(GetParam().typed);
  pane->save(&host.set);
  const char* property = GetParam().onDeadband ? "Logging:Deadband" : "Logging:ValueRes";
  const double factor = GetParam().onDeadband ? 0.01 : 1.0;
  EXPECT_EQ(host.set.get<double>(property), GetParam().value * factor);
}

INSTANTIATE_TEST_SUITE_P(Locales, AnalogPaneTyping, ::testing::ValuesIn(kTypingCases),
                         [](const ::testing::TestParamInfo<TypingCase>& info) {
                           return std::string(info.param.label);
                         });

}  // namespace
}  // namespace zu::testing
