// The filter over the list of variables, step by step as a person types,
// toggles and changes variables: each step lists exactly what a filter set up
// afresh with the same text and toggle lists, whether it narrowed the rows
// shown or looked at every name, and tells the view as little as it must.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <ostream>
#include <vector>

#include "preview/app/VariableFilter.h"
#include "preview/app/VariableListModel.h"

namespace {

using zu::preview::VariableFilter;
using zu::preview::VariableListModel;

// Names and marks as a session holds them; a mark set here is told to the
// list model, as the session tells it.
class Variables : public zu::preview::VariableList {
 public:
  explicit Variables(QStringList names) : names(std::move(names)), marks(this->names.size()) {}

  int count() const override { return static_cast<int>(names.size()); }
  QString name(int index) const override { return names[index]; }
  bool isPending(int index) const override { return marks[static_cast<std::size_t>(index)]; }

  void setPending(VariableListModel& model, int index, bool pending) {
    if (marks[static_cast<std::size_t>(index)] != pending) {
      marks[static_cast<std::size_t>(index)] = pending;
      model.markChanged(index);
    }
  }

 private:
  QStringList names;
  std::vector<bool> marks;
};

// Both a lookup table and an expected result: listed() turns variable numbers into names with it,
// apply() turns a name back into its number, and a step that should list the whole model expects
// it as it stands. Change it together with records().
const QStringList kAll{"Tank.Level",   "Tank.Temp",        "Batch.Comment",
                       "Station.Code", "Kessel.Füllstand", "Pump.Level"};

// One thing done to the list and the names listed after it.
struct Step {
  enum class Act { kType, kOnlyPending, kMark };
  Act act;
  // The text typed, or the variable marked.
  const char* text;
  // The state of the toggle for kOnlyPending, or whether the variable is marked for kMark. Typing
  // a text leaves it false and nothing reads it.
  bool on;
  QStringList listed;
};

Step typed(const char* text, QStringList listed) {
  return {Step::Act::kType, text, false, std::move(listed)};
}

Step onlyPending(bool on, QStringList listed) {
  return {Step::Act::kOnlyPending, "", on, std::move(listed)};
}

Step marked(const char* name, bool pending, QStringList listed) {
  return {Step::Act::kMark, name, pending, std::move(listed)};
}

std::string describe(const Step& step) {
  switch (step.act) {
    case Step::Act::kType:
      return std::string("typed \"") + step.text + '"';
    case Step::Act::kOnlyPending:
      return step.on ? "only with changes" : "all variables";
    case Step::Act::kMark:
      return std::string(step.on ? "marked " : "unmarked ") + step.text;
  }
  // The switch covers the three acts, so this is here for the path past it, which a function with
  // a result must still end.
  return {};
}

struct SequenceCase {
  const char* label;
  std::vector<Step> steps;
};

// GoogleTest finds this overload by the type's namespace and prints the label for a failing
// parameter, where it would otherwise dump the bytes of the struct.
void PrintTo(const SequenceCase& sequence, std::ostream* out) { *out << sequence.label; }

class VariableFilterTest : public ::testing::Test {
 protected:
  static QStringList listed(const VariableFilter& list) {
    QStringList names;
    for (int row = 0; row < list.rowCount(); ++row) {
      // variableAt gives the variable's number in the unfiltered list, not its row, and so it can
      // index kAll directly.
      names << kAll[list.variableAt(row)];
    }
    return names;
  }

  // The names a filter made now, over the same marks, lists for the text and toggle.
  QStringList listedAfresh() {
    VariableFilter fresh(variables);
    fresh.setPendingOnly(pendingOnly);
    fresh.setPattern(text);
    return listed(fresh);
  }

  void apply(const Step& step) {
    switch (step.act) {
      case Step::Act::kType:
        text = QString::fromUtf8(step.text);
        filter.setPattern(text);
        break;
      case Step::Act::kOnlyPending:
        pendingOnly = step.on;
        filter.setPendingOnly(pendingOnly);
        break;
      case Step::Act::kMark:
        mark(static_cast<int>(kAll.indexOf(QString::fromUtf8(step.text))), step.on);
        break;
    }
  }

  void mark(int index, bool pending) { kept.setPending(variables, index, pending); }

  Variables kept{kAll};
  VariableListModel variables{kept};
  VariableFilter filter{variables};
  QString text;
  bool pendingOnly = false;
};

class SequenceTest : public VariableFilterTest,
                     public ::testing::WithParamInterface<SequenceCase> {};

// The written list catches a rule that is wrong for both filters, and the fresh filter catches
// rows left over from an earlier step. The trace names the step, since a failure inside the loop
// would otherwise not tell which one it was.
TEST_P(SequenceTest, EachStepListsWhatAFreshFilterLists) {
  for (const Step& step : GetParam().steps) {
    SCOPED_TRACE(describe(step));
    apply(step);
    EXPECT_EQ(listed(filter), step.listed);
    EXPECT_EQ(listed(filter), listedAfresh());
  }
}

// A plain text matches anywhere in a name, so "t" drops just Pump.Level, which has no t. A text
// with a wildcard must cover the whole name: "*co*" lists Batch.Comment and Station.Code, but
// "*co" lists nothing, as no name ends in co. In the last sequence Pump.Level is marked while
// "Tank" hides it, and it has to turn up once the text is cleared.
INSTANTIATE_TEST_SUITE_P(
    Sequences, SequenceTest,
    ::testing::Values(
        SequenceCase{"AddingToTheTextNarrows",
                     {typed("t", {"Tank.Level", "Tank.Temp", "Batch.Comment", "Station.Code",
                                  "Kessel.Füllstand"}),
                      typed("ta", {"Tank.Level", "Tank.Temp", "Station.Code", "Kessel.Füllstand"}),
                      typed("tan", {"Tank.Level", "Tank.Temp", "Kessel.Füllstand"}),
                      typed("tank", {"Tank.Level", "Tank.Temp"}), typed("tank.l", {"Tank.Level"}),
                      typed("", kAll)}},
        SequenceCase{"TextsThatDoNotAddLookAtEveryName",
                     {typed("Level", {"Tank.Level", "Pump.Level"}),
                      typed("Leve", {"Tank.Level", "Pump.Level"}), typed("Temp", {"Tank.Temp"}),
                      typed("mp", {"Tank.Temp", "Pump.Level"}), typed("Pump", {"Pump.Level"}),
                      typed("Pumps", {}), typed("Pump", {"Pump.Level"})}},
        SequenceCase{"CaseIsIgnoredBeyondAscii",
                     {typed("TANK", {"Tank.Level", "Tank.Temp"}),
                      typed("tank.LEVEL", {"Tank.Level"}), typed("FÜLL", {"Kessel.Füllstand"}),
                      typed("füllSTAND", {"Kessel.Füllstand"}), typed("FULL", {})}},
        SequenceCase{"WildcardsLookAtEveryName",
                     {typed("Tank", {"Tank.Level", "Tank.Temp"}),
                      typed("Tank*", {"Tank.Level", "Tank.Temp"}),
                      typed("Level", {"Tank.Level", "Pump.Level"}),
                      typed("*co*", {"Batch.Comment", "Station.Code"}), typed("*co", {}),
                      typed("co", {"Batch.Comment", "Station.Code"}),
                      typed("*.level", {"Tank.Level", "Pump.Level"})}},
        SequenceCase{
            "OnlyWithChangesFollowsTheMarks",
            {marked("Tank.Level", true, kAll), marked("Station.Code", true, kAll),
             onlyPending(true, {"Tank.Level", "Station.Code"}), typed("Tank", {"Tank.Level"}),
             onlyPending(false, {"Tank.Level", "Tank.Temp"}), onlyPending(true, {"Tank.Level"}),
             marked("Tank.Temp", true, {"Tank.Level", "Tank.Temp"}),
             marked("Pump.Level", true, {"Tank.Level", "Tank.Temp"}),
             typed("Tank.T", {"Tank.Temp"}), marked("Tank.Temp", false, {}),
             typed("Tank", {"Tank.Level"}), marked("Tank.Temp", true, {"Tank.Level", "Tank.Temp"}),
             typed("", {"Tank.Level", "Tank.Temp", "Station.Code", "Pump.Level"}),
             marked("Station.Code", false, {"Tank.Level", "Tank.Temp", "Pump.Level"}),
             onlyPending(false, kAll)}}),
    [](const ::testing::TestParamInfo<SequenceCase>& info) {
      // GoogleTest builds the test's name from this, so a label must be unique and hold only
      // letters, digits and underscores.
      return std::string(info.param.label);
    });

// A name and a text typed into the filter, which lists the name or not.
struct FoldCase {
  const char* label;
  const char* name;
  const char* typed;
  bool listed;
};

void PrintTo(const FoldCase& fold, std::ostream* out) { *out << fold.label; }

class CaseFoldTest : public ::testing::TestWithParam<FoldCase> {};

// Every capital is folded, those at either end of the alphabet and beyond
// ASCII too, in a name of ASCII alone as in one with other letters; the
// characters beside the capitals are not.
TEST_P(CaseFoldTest, FilterListsTheNameWhateverTheCaseOfEither) {
  const Variables one(QStringList{QString::fromUtf8(GetParam().name)});
  VariableListModel variables(one);
  VariableFilter filter(variables);
  filter.setPattern(QString::fromUtf8(GetParam().typed));
  EXPECT_EQ(filter.rowCount(), GetParam().listed ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Letters, CaseFoldTest,
    ::testing::Values(FoldCase{"AsciiCapitals", "Tag.ABCDEFGHIJKLMNOPQRSTUVWXYZ",
                               "abcdefghijklmnopqrstuvwxyz", true},
                      FoldCase{"AsciiSmallLettersForCapitalsTyped",
                               "Tag.abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
                               true},
                      FoldCase{"ZAlone", "Zone.Z", "zone.z", true},
                      FoldCase{"AtSignBeforeA", "Tag@1", "tag`1", false},
                      FoldCase{"BracketAfterZ", "Tag[1", "tag{1", false},
                      FoldCase{"Latin1Capitals", "Tag.ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞ",
                               "àáâãäåæçèéêëìíîïðñòóôõöøùúûüýþ", true},
                      FoldCase{"OWithUmlaut", "Ölstand", "ölstand", true},
                      FoldCase{"OWithUmlautTyped", "Kessel.ölstand", "ÖLSTAND", true},
                      FoldCase{"TimesSignAmongTheCapitals", "Tag.×", "tag.÷", false}),
    [](const ::testing::TestParamInfo<FoldCase>& info) { return std::string(info.param.label); });

// The signals a view acts on, counted.
struct Told {
  // Counting starts here, so a test makes its Told after the set-up whose signals it does not want
  // to count.
  explicit Told(const VariableFilter& list)
      : layouts(&list, &VariableFilter::layoutChanged),
        resets(&list, &VariableFilter::modelReset),
        inserted(&list, &VariableFilter::rowsInserted),
        removed(&list, &VariableFilter::rowsRemoved),
        changed(&list, &VariableFilter::dataChanged) {}

  QSignalSpy layouts;
  QSignalSpy resets;
  QSignalSpy inserted;
  QSignalSpy removed;
  QSignalSpy changed;
};

TEST_F(VariableFilterTest, AMarkOfAListedVariableTellsOfItsRowAlone) {
  filter.setPattern(QStringLiteral("Level"));
  const Told told(filter);
  mark(5, true);
  ASSERT_EQ(told.changed.size(), 1);
  EXPECT_EQ(told.changed.first().at(0).value<QModelIndex>().row(), 1);
  EXPECT_EQ(told.changed.first().at(1).value<QModelIndex>().row(), 1);
  EXPECT_EQ(told.layouts.size() + told.resets.size() + told.inserted.size() + told.removed.size(),
            0);
}

TEST_F(VariableFilterTest, AMarkWhileOnlyChangesAreListedInsertsOrRemovesItsRowAlone) {
  mark(5, true);
  filter.setPendingOnly(true);
  const Told told(filter);
  mark(3, true);
  ASSERT_EQ(told.inserted.size(), 1);
  EXPECT_EQ(told.inserted.first().at(1).toInt(), 0);
  mark(5, false);
  ASSERT_EQ(told.removed.size(), 1);
  EXPECT_EQ(told.removed.first().at(1).toInt(), 1);
  EXPECT_EQ(told.layouts.size() + told.resets.size() + told.changed.size(), 0);
}

// The view's selection is held as persistent indexes.
TEST_F(VariableFilterTest, ATextIsOneLayoutChangeThatTheSelectionFollows) {
  // With no text set, row 5 is Pump.Level. It becomes row 1 under "Level", and under "Tank" it is
  // no longer listed, which must leave the index invalid instead of pointing at another variable.
  const QPersistentModelIndex selected(filter.index(5));
  const Told told(filter);
  filter.setPattern(QStringLiteral("Level"));
  EXPECT_EQ(told.layouts.size(), 1);
  EXPECT_EQ(selected.row(), 1);
  filter.setPattern(QStringLiteral("Leve"));
  EXPECT_EQ(told.layouts.size(), 1) << "a text that lists the same rows tells the view nothing";
  filter.setPattern(QStringLiteral("Tank"));
  EXPECT_EQ(told.layouts.size(), 2);
  EXPECT_FALSE(selected.isValid());
  EXPECT_EQ(told.resets.size() + told.inserted.size() + told.removed.size(), 0);
}

// One variable in a hundred is listed for "Unit42": a text that adds to it
// lists, of those, what the same text typed afresh lists of every name. What
// it costs against the rows listed, BM_ScaleRatioFilterNarrow gates.
TEST(VariableFilterScaleTest, AddingToTheTextListsWhatTheTextTypedAfreshLists) {
  QStringList plant;
  for (int index = 0; index < 20000; ++index) {
    plant << QStringLiteral("Area%1.Unit%2.Tag%3")
                 .arg(index / 10000)
                 .arg(index / 100 % 100)
                 .arg(index % 100);
  }
  const Variables names(plant);
  VariableListModel variables(names);
  VariableFilter narrowed(variables);
  narrowed.setPattern(QStringLiteral("Unit42"));
  ASSERT_EQ(narrowed.rowCount(), 20000 / 100);
  narrowed.setPattern(QStringLiteral("Unit42.Tag7"));
  VariableFilter afresh(variables);
  afresh.setPattern(QStringLiteral("Unit42.Tag7"));
  ASSERT_EQ(afresh.rowCount(), 20000 / 100 * 11 / 100);
  ASSERT_EQ(narrowed.rowCount(), afresh.rowCount());
  for (int row = 0; row < afresh.rowCount(); ++row) {
    EXPECT_EQ(narrowed.variableAt(row), afresh.variableAt(row)) << "row " << row;
  }
}

}  // namespace
