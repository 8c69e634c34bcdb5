/*
 * Drives StringPane against a fake host, from filling its combo box to loading, saving and failing
 * calls. The catalog has to be shaped before build(), because the pane reads the list of formats
 * during construction and not again. After that, loadStored() and saved() pass the stored value
 * through host.set, and the combo box index shows what the pane made of it. host.log records the
 * pane's calls and can be told to throw on one of them; tests clear it where the calls of
 * construction would get in the way.
 */
#include "panes/StringPane.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <initializer_list>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/panes/PaneTest.h"
#include "tests/support/HostFailure.h"
#include "tests/support/TaskAllocatorProbe.h"

namespace zu::testing {
namespace {

using ::testing::ElementsAre;
using variable::dialog::plugins::StringPane;
using LogFormat = FakePropertyGroup::LogFormat;

// "Größe" as the 8-bit property holds it: one Latin-1 byte per character.
const std::string kLatin1Groesse(
    "Gr\xF6\xDF"
    "e");

// Nothing is built in the constructor or in SetUp(), so a test can shape the catalog first. pane
// is destroyed before host, which belongs to the base class and whose dialogHost the pane was
// given.
class StringPaneTest : public PaneTest {
 protected:
  // Builds the pane over a catalog offering these formats, given in UTF-8.
  void build(std::initializer_list<std::string> formats) {
    host.logFormat().setValues(formats);
    build();
  }
  void build() {
    pane = std::make_unique<StringPane>(&host.dialogHost, nullptr);
    combo = formatComboBox(*pane);
    ASSERT_NE(combo, nullptr);
  }

  QStringList items() const {
    QStringList texts;
    for (int index = 0; index < combo->count(); ++index) {
      texts << combo->itemText(index);
    }
    return texts;
  }

  void loadStored(std::optional<std::string> value) {
    if (value) {
      host.set.put("Logging:LogFormat", *value);
    } else {
      host.set.erase("Logging:LogFormat");
    }
    pane->load(&host.set);
  }

  // Erases the property first, so the result can come only from this save; nullopt would mean that
  // the pane wrote nothing. The written value stays in host.set for a later load.
  std::optional<std::string> saved() {
    host.set.erase("Logging:LogFormat");
    pane->save(&host.set);
    return host.set.get<std::string>("Logging:LogFormat");
  }

  std::unique_ptr<StringPane> pane;
  QComboBox* combo = nullptr;
};

TEST_F(StringPaneTest, CaptionedComboBoxStandsTopAlignedLeftOfAStretch) {
  build();
  // An ASSERT in a helper returns from that helper alone, so this wrapper is needed to stop the
  // test before it looks into a layout of another shape.
  ASSERT_NO_FATAL_FAILURE(expectTopAlignedRowEndingInStretch(*pane));
  expectLabeledEditor(pane->layout(), 0, QStringLiteral("Logging Format"), *pane);
}

TEST_F(StringPaneTest, ComboBoxIsNotEditableAndItsItemsCarryNoData) {
  build();
  ASSERT_EQ(combo->count(), 2);
  EXPECT_FALSE(combo->isEditable());
  for (int index = 0; index < combo->count(); ++index) {
    EXPECT_FALSE(combo->itemData(index).isValid()) << "no user data on item " << index;
  }
}

TEST_F(StringPaneTest, AsksTheCatalogOnceWhileBeingBuilt) {
  build({"Text", "Binary"});
  EXPECT_THAT(host.log.calls(), ElementsAre("host.propertyCatalog", "catalog.group Logging",
                                            "group.property Logging:LogFormat", "enum.values"));
  host.log.clear();
  // The catalog changes after construction, yet "Binary" is still loaded and saved, as the pane
  // works on the list it read when built.
  host.logFormat().setValues({"Other"});
  loadStored("Binary");
  saved();
  EXPECT_THAT(host.log.calls(),
              ElementsAre("set.getString Logging:LogFormat", "set.setString Logging:LogFormat"));
  EXPECT_EQ(items(), QStringList({"Text", "Binary"})) << "the list is never refreshed";
}

struct ItemsCase {
  const char* label;
  std::vector<std::string> formats;  // UTF-8, with embedded zeros where given
  QStringList expectedItems;
};

void PrintTo(const ItemsCase& row, std::ostream* out) { *out << row.label; }

// The CutAtTheFirstZero row passes a length of 5 because a plain literal would end at the zero: T,
// e, 0, x, t goes in, "Te" comes out, and the next item is unaffected.
const ItemsCase kItemsCases[] = {
    {"CatalogOrderNotSorted", {"Zeta", "alpha", "Mid", "Alpha"}, {"Zeta", "alpha", "Mid", "Alpha"}},
    {"DuplicatesKept", {"Dup", "Other", "Dup"}, {"Dup", "Other", "Dup"}},
    {"NonLatinTextUnchanged", {"Größe", "Ωmega", "日本"}, {"Größe", "Ωmega", "日本"}},
    {"CutAtTheFirstZero", {std::string("Te\0xt", 5), "Next"}, {"Te", "Next"}},
    {"EmptyValueKept", {"", "Text"}, {"", "Text"}},
    {"NoValues", {}, {}},
};

class StringPaneItems : public StringPaneTest, public ::testing::WithParamInterface<ItemsCase> {};

TEST_P(StringPaneItems, OffersTheCatalogValuesAsTheyAreWithTheFirstCurrent) {
  host.logFormat().setValueList(GetParam().formats);
  build();
  EXPECT_EQ(items(), GetParam().expectedItems);
  // QComboBox makes the first inserted item current by itself; without items the index stays -1.
  EXPECT_EQ(combo->currentIndex(), GetParam().expectedItems.isEmpty() ? -1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Catalog, StringPaneItems, ::testing::ValuesIn(kItemsCases),
                         [](const ::testing::TestParamInfo<ItemsCase>& info) {
                           return std::string(info.param.label);
                         });

struct RawItem {
  const char* label;
  std::vector<char16_t> units;  // the host's 16-bit text, without its terminator
};

void PrintTo(const RawItem& row, std::ostream* out) { *out << row.label; }

// These rows tell copying units from decoding them. A UTF-16 decoder that honours byte order marks
// would drop 0xFEFF, and after 0xFFFE it would swap u'x' from 0x0078 to 0x7800; lone surrogates
// might be replaced.
const RawItem kRawItems[] = {
    {"LeadingByteOrderMark", {0xFEFF, u'T', u'e', u'x', u't'}},
    {"SwappedByteOrderMark", {0xFFFE, u'x'}},
    {"LoneHighSurrogate", {u'A', 0xD800, u'B'}},
    {"LoneLowSurrogate", {0xDC00, u'B'}},
    {"SurrogatePair", {0xD83D, 0xDE00}},
};

class StringPaneRawItems : public StringPaneTest, public ::testing::WithParamInterface<RawItem> {};

TEST_P(StringPaneRawItems, ItemTextHoldsTheCatalogsUnitsUnchanged) {
  const std::vector<char16_t>& units = GetParam().units;
  const WideString text(units.begin(), units.end());
  host.logFormat().setWideValues({text});
  build();
  ASSERT_EQ(combo->count(), 1);
  const QString item = combo->itemText(0);
  // QString counts 16-bit units, so the surrogate pair has size 2, not 1.
  ASSERT_EQ(item.size(), static_cast<int>(units.size()));
  for (int index = 0; index < item.size(); ++index) {
    EXPECT_EQ(item.at(index).unicode(), units[static_cast<std::size_t>(index)]) << index;
  }
}

INSTANTIATE_TEST_SUITE_P(Catalog, StringPaneRawItems, ::testing::ValuesIn(kRawItems),
                         [](const ::testing::TestParamInfo<RawItem>& info) {
                           return std::string(info.param.label);
                         });

struct LoadCase {
  const char* label;
  std::vector<std::string> formats;
  int chosenBefore;                   // made current before the load; -1: left as built
  std::optional<std::string> stored;  // nullopt: absent
  int currentAfter;
  // In Latin-1. After an unmatched load this is the current item's text, not the stored one: a
  // stored "Xml" is overwritten by "Csv".
  std::string savedAfter;
};

void PrintTo(const LoadCase& row, std::ostream* out) { *out << row.label; }

// The UTF-8 bytes of "Größe" read as Latin-1 make 7 characters and cannot equal the item's 5.
// FirstOfTwoEqualItems starts on index 2 and ends on 1, so a load moves the selection even between
// items of equal text.
const LoadCase kLoadCases[] = {
    {"ExactMatch", {"Text", "Binary"}, 0, "Binary", 1, "Binary"},
    {"MatchOfTheFirstItem", {"Text", "Binary"}, 1, "Text", 0, "Text"},
    {"CaseDiffersMatchesNothing", {"Text", "Binary"}, 0, "binary", 0, "Text"},
    {"PrefixMatchesNothing", {"Text", "Binary"}, 0, "Bin", 0, "Text"},
    {"TrailingSpaceMatchesNothing", {"Text", "Binary"}, 0, "Binary ", 0, "Text"},
    {"FirstOfTwoEqualItems", {"X", "Dup", "Dup"}, 2, "Dup", 1, "Dup"},
    {"UnmatchedKeepsTheChoiceMade", {"Text", "Binary", "Csv"}, 2, "Xml", 2, "Csv"},
    {"AbsentKeepsTheChoiceMade", {"Text", "Binary"}, 1, {}, 1, "Binary"},
    {"AbsentRightAfterBuildingKeepsTheFirst", {"Text", "Binary"}, -1, {}, 0, "Text"},
    {"Latin1Value", {"Text", "Größe"}, 0, kLatin1Groesse, 1, kLatin1Groesse},
    {"Utf8BytesMatchNothing",
     {"Text", "Größe"},
     0,
     "Gr\xC3\xB6\xC3\x9F"
     "e",
     0,
     "Text"},
    {"StoredValueCutAtItsFirstZero",
     {"Text", "Binary"},
     0,
     std::string("Binary\0x", 8),
     1,
     "Binary"},
    {"EmptyValueMatchesAnEmptyItem", {"Text", ""}, 0, "", 1, ""},
    {"EmptyListWithAValue", {}, -1, "Text", -1, ""},
    {"EmptyListWithoutAValue", {}, -1, {}, -1, ""},
};

class StringPaneLoad : public StringPaneTest, public ::testing::WithParamInterface<LoadCase> {
 protected:
  void SetUp() override {
    host.logFormat().setValueList(GetParam().formats);
    build();
    // -1 must be skipped, not passed on: setCurrentIndex(-1) would clear the selection that the
    // pane has after construction.
    if (GetParam().chosenBefore >= 0) {
      combo->setCurrentIndex(GetParam().chosenBefore);
    }
  }
};

TEST_P(StringPaneLoad, SelectsTheFirstExactMatchOrKeepsTheCurrentItem) {
  host.log.clear();
  loadStored(GetParam().stored);
  // A single read and no separate test for presence, also where the property is absent.
  EXPECT_THAT(host.log.calls(), ElementsAre("set.getString Logging:LogFormat"));
  EXPECT_EQ(combo->currentIndex(), GetParam().currentAfter);
}

TEST_P(StringPaneLoad, TheNextSaveWritesTheCurrentItemAsLatin1) {
  loadStored(GetParam().stored);
  EXPECT_EQ(saved(), GetParam().savedAfter);
}

TEST_P(StringPaneLoad, LeavesNoTaskAllocatorBlockBehind) {
  // Counted after SetUp() has built the pane, so the comparison covers the load and the save
  // alone.
  const std::int64_t before = TaskAllocatorProbe::liveBlocks();
  loadStored(GetParam().stored);
  saved();
  EXPECT_EQ(TaskAllocatorProbe::liveBlocks(), before);
}

INSTANTIATE_TEST_SUITE_P(StoredValues, StringPaneLoad, ::testing::ValuesIn(kLoadCases),
                         [](const ::testing::TestParamInfo<LoadCase>& info) {
                           return std::string(info.param.label);
                         });

TEST_F(StringPaneTest, ALatin1ItemRoundTripsByteForByte) {
  build({"Text", "Größe"});
  combo->setCurrentIndex(1);
  const std::optional<std::string> first = saved();
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(*first, kLatin1Groesse);
  // G, r, 0xF6, 0xDF, e: five bytes, where UTF-8 would need seven.
  EXPECT_EQ(first->size(), 5u);

  combo->setCurrentIndex(0);
  // Loads what saved() has just left in host.set. Item 0 is current by now, so reaching index 1
  // takes a real match.
  pane->load(&host.set);
  EXPECT_EQ(combo->currentIndex(), 1);
  EXPECT_EQ(saved(), kLatin1Groesse);
}

TEST_F(StringPaneTest, AnItemBeyondLatin1IsSavedConvertedAndMatchesNothingNextTime) {
  build({"Text", "Ωmega"});
  combo->setCurrentIndex(1);
  const std::optional<std::string> converted = saved();
  ASSERT_TRUE(converted.has_value());
  // Ω has no Latin-1 code and becomes "?". The stored "?mega" then differs from the item "Ωmega",
  // so the next load stays on index 0 and the next save replaces the value with "Text".
  EXPECT_EQ(*converted, "?mega");

  combo->setCurrentIndex(0);
  pane->load(&host.set);
  EXPECT_EQ(combo->currentIndex(), 0);
  EXPECT_EQ(saved(), "Text");
}

TEST_F(StringPaneTest, SavesTheSameTextOnEverySave) {
  build({"Text", "Binary"});
  loadStored("Binary");
  host.log.clear();
  pane->save(&host.set);
  pane->save(&host.set);
  EXPECT_THAT(host.log.callsTo("set"),
              ElementsAre("setString Logging:LogFormat", "setString Logging:LogFormat"));
  EXPECT_EQ(host.set.get<std::string>("Logging:LogFormat"), "Binary");
}

struct MissingChoices {
  const char* label;
  void (*shape)(FakeHost&);
  std::vector<std::string> catalogCalls;
};

void PrintTo(const MissingChoices& row, std::ostream* out) { *out << row.label; }

// The rows end the walk from the host to the value list at successive points, and catalogCalls
// shows how far the pane got: it asks for values only once it has an enumeration.
const MissingChoices kMissingChoices[] = {
    {"NoLoggingGroup",
     [](FakeHost& host) { host.catalog().setHasLoggingGroup(false); },
     {"host.propertyCatalog", "catalog.group Logging"}},
    {"NoLogFormatProperty",
     [](FakeHost& host) { host.catalog().loggingGroup().setLogFormat(LogFormat::Absent); },
     {"host.propertyCatalog", "catalog.group Logging", "group.property Logging:LogFormat"}},
    {"NotAnEnumeration",
     [](FakeHost& host) {
       host.catalog().loggingGroup().setLogFormat(LogFormat::NotAnEnumeration);
     },
     {"host.propertyCatalog", "catalog.group Logging", "group.property Logging:LogFormat"}},
    {"NullList",
     [](FakeHost& host) { host.logFormat().setNullList(); },
     {"host.propertyCatalog", "catalog.group Logging", "group.property Logging:LogFormat",
      "enum.values"}},
};

class StringPaneWithoutChoices : public StringPaneTest,
                                 public ::testing::WithParamInterface<MissingChoices> {
 protected:
  void SetUp() override {
    GetParam().shape(host);
    build();
  }
};

TEST_P(StringPaneWithoutChoices, BuildsWithAnEmptyComboBox) {
  // The log is not cleared after SetUp(), so it still holds the calls made while building.
  EXPECT_EQ(host.log.calls(), GetParam().catalogCalls);
  EXPECT_EQ(combo->count(), 0);
  EXPECT_EQ(combo->currentIndex(), -1);
  EXPECT_EQ(labeledEditorAt(pane->layout(), 0).caption->text(), QStringLiteral("Logging Format"));
}

TEST_P(StringPaneWithoutChoices, LoadSelectsNothingAndSaveWritesTheEmptyText) {
  loadStored("Text");
  EXPECT_EQ(combo->currentIndex(), -1);
  // With no current item the pane still writes: saved() gives an empty string, not nullopt.
  EXPECT_EQ(saved(), "");
  loadStored({});
  EXPECT_EQ(saved(), "");
}

INSTANTIATE_TEST_SUITE_P(Catalog, StringPaneWithoutChoices, ::testing::ValuesIn(kMissingChoices),
                         [](const ::testing::TestParamInfo<MissingChoices>& info) {
                           return std::string(info.param.label);
                         });

class StringPaneFailingHost : public StringPaneTest,
                              public ::testing::WithParamInterface<const char*> {};

TEST_P(StringPaneFailingHost, ConstructionPassesTheFailureOn) {
  host.log.throwOn(GetParam());
  EXPECT_THROW(StringPane(&host.dialogHost, nullptr), HostFailure);
  // The failing call is logged before it throws, and its being last shows that the pane asks the
  // host nothing further.
  EXPECT_EQ(host.log.calls().back(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Catalog, StringPaneFailingHost,
                         ::testing::Values("host.propertyCatalog", "catalog.group Logging",
                                           "group.property Logging:LogFormat", "enum.values"));

TEST_F(StringPaneTest, AFailingReadPassesOutAndKeepsTheCurrentItem) {
  build({"Text", "Binary"});
  combo->setCurrentIndex(1);
  // The stored "Text" is item 0 while item 1 is current, so a read that got through would move the
  // index.
  host.set.put("Logging:LogFormat", std::string("Text"));
  host.log.throwOn("set.getString Logging:LogFormat");
  EXPECT_THROW(pane->load(&host.set), HostFailure);
  EXPECT_EQ(combo->currentIndex(), 1);
}

TEST_F(StringPaneTest, AFailingWritePassesOut) {
  build({"Text", "Binary"});
  host.log.throwOn("set.setString Logging:LogFormat");
  EXPECT_THROW(pane->save(&host.set), HostFailure);
  // The set held no value beforehand, so this shows that the failed write stored nothing.
  EXPECT_FALSE(host.set.has("Logging:LogFormat"));
}

}  // namespace
}  // namespace zu::testing
