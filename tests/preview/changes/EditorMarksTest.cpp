// The marks at a page's editors as the user sees them: an editor the user
// changed is tinted and tells the stored value; unmarked again, it looks and
// reads as before; a change the page made on its own marks nothing.
#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QSpinBox>
#include <QVBoxLayout>
#include <ostream>

#include "preview/changes/EditorMap.h"
#include "preview/changes/EditorMarks.h"

namespace {

using zu::preview::EditorMap;
using zu::preview::EditorMarks;
using zu::preview::PropertyChange;
using zu::preview::VariableRecord;

PropertyChange changeAt(QWidget* editor, bool byPage) {
  PropertyChange change{"Tank.Level", "Logging:Deadband", QStringLiteral("0.05"),
                        QStringLiteral("0.06"), byPage};
  change.editor = editor;
  change.shownBefore = QStringLiteral("5.00 %");
  return change;
}

TEST(EditorMarksTest, EditorUnmarkedAgainGetsBackItsOwnPaletteAndTooltip) {
  QSpinBox editor;
  editor.setToolTip(QStringLiteral("Deadband in percent"));
  const QPalette own = editor.palette();
  EditorMarks marks;

  marks.show({changeAt(&editor, false)});
  ASSERT_TRUE(EditorMarks::isMarked(&editor));
  EXPECT_EQ(editor.toolTip(), QStringLiteral("Changed; stored: 5.00 %"));
  EXPECT_NE(editor.palette().color(QPalette::Base), own.color(QPalette::Base));

  marks.show({});
  EXPECT_FALSE(EditorMarks::isMarked(&editor));
  EXPECT_EQ(editor.toolTip(), QStringLiteral("Deadband in percent"));
  EXPECT_EQ(editor.palette().color(QPalette::Base), own.color(QPalette::Base));
  EXPECT_EQ(editor.palette().color(QPalette::WindowText), own.color(QPalette::WindowText));
}

TEST(EditorMarksTest, ChangeThePageMadeOnItsOwnMarksNothing) {
  QSpinBox editor;
  editor.setToolTip(QStringLiteral("Deadband in percent"));
  EditorMarks marks;
  marks.show({changeAt(&editor, true)});
  EXPECT_FALSE(EditorMarks::isMarked(&editor));
  EXPECT_EQ(editor.toolTip(), QStringLiteral("Deadband in percent"));
}

// A check box or checkable group box shows "on" or "off", as the Changes view
// tells its values.
TEST(EditorMapTest, CheckableGroupBoxShowsOnOrOff) {
  QGroupBox group(QStringLiteral("Log data"));
  group.setCheckable(true);
  group.setChecked(true);
  EXPECT_EQ(EditorMap::shownBy(&group), QStringLiteral("on"));
  group.setChecked(false);
  EXPECT_EQ(EditorMap::shownBy(&group), QStringLiteral("off"));
}

struct TypedNumber {
  const char* locale;
  int decimals;
  const char* suffix;
  QString typed;
  double value;
};

void PrintTo(const TypedNumber& row, std::ostream* out) {
  *out << row.locale << " " << row.typed.toStdString();
}

class EditorMapNumberTest : public ::testing::TestWithParam<TypedNumber> {};

// A number is told as its spin box shows it once the entry is done, which is
// what the page will write, not as the user typed it.
TEST_P(EditorMapNumberTest, SpinBoxShowsTheValueAsItsLocaleWritesIt) {
  const TypedNumber& row = GetParam();
  QDoubleSpinBox editor;
  editor.setLocale(QLocale(row.locale));
  editor.setRange(0.0, 100.0);
  editor.setDecimals(row.decimals);
  editor.setSuffix(QString::fromUtf8(row.suffix));
  editor.findChild<QLineEdit*>()->setText(row.typed);
  ASSERT_EQ(editor.value(), row.value);
  ASSERT_EQ(editor.text(), row.typed);

  EXPECT_EQ(EditorMap::shownBy(&editor),
            QLocale(row.locale).toString(row.value, 'f', row.decimals) + editor.suffix());
}

INSTANTIATE_TEST_SUITE_P(
    Locales, EditorMapNumberTest,
    ::testing::Values(TypedNumber{"de_DE", 5, "", QStringLiteral("0,25"), 0.25},
                      TypedNumber{"de_DE", 2, " %", QStringLiteral("12,5 %"), 12.5},
                      TypedNumber{"ar", 5, "", QStringLiteral("0\u066B25"), 0.25},
                      TypedNumber{"C", 2, "", QStringLiteral("7"), 7.0}));

TEST(EditorMapTest, WholeNumberShowsTheValueWithoutTheThousandsSeparatorTyped) {
  QSpinBox editor;
  editor.setLocale(QLocale(QStringLiteral("de_DE")));
  editor.setRange(0, 10000);
  editor.setSuffix(QStringLiteral(" s"));
  editor.findChild<QLineEdit*>()->setText(QStringLiteral("1.234 s"));
  ASSERT_EQ(editor.value(), 1234);
  EXPECT_EQ(EditorMap::shownBy(&editor), QStringLiteral("1234 s"));
}

// Changes are told in the page's order: its editors top to bottom, then left
// to right, and the changes of no known editor last.
TEST(EditorMapTest, ChangesComeInThePagesOrderAndThoseOfNoEditorLast) {
  QWidget page;
  auto* grid = new QGridLayout(&page);
  auto* topRight = new QSpinBox();
  auto* bottomLeft = new QSpinBox();
  auto* bottomRight = new QSpinBox();
  grid->addWidget(topRight, 0, 1);
  grid->addWidget(bottomLeft, 1, 0);
  grid->addWidget(bottomRight, 1, 1);
  page.show();
  EditorMap map(&page);
  const auto learn = [&](QWidget* editor, const char* property) {
    VariableRecord before;
    VariableRecord after;
    after.properties[property] = 1.0;
    map.learn({QPointer<QWidget>(editor)}, before, after);
  };
  learn(topRight, "Logging:TopRight");
  learn(bottomLeft, "Logging:BottomLeft");
  learn(bottomRight, "Logging:BottomRight");
  std::vector<PropertyChange> changes;
  for (const char* subject :
       {"Logging:BottomRight", "Logging:Unknown", "Logging:BottomLeft", "Logging:TopRight"}) {
    changes.push_back(PropertyChange{"Tank.Level", subject, std::nullopt, QStringLiteral("1")});
  }

  map.describe(changes);

  QStringList order;
  for (const PropertyChange& change : changes) {
    order << change.subject;
  }
  EXPECT_EQ(order, (QStringList{"Logging:TopRight", "Logging:BottomLeft", "Logging:BottomRight",
                                "Logging:Unknown"}));
}

// A save after two editors changed at once cannot tell which wrote what, so it
// teaches nothing; a spin box's own line edit changing with it, or the spin box
// stepped twice, is still the one spin box.
TEST(EditorMapTest, OnlyAStepWithOneEditorTouchedTeachesWhoWritesAProperty) {
  QWidget page;
  auto* column = new QVBoxLayout(&page);
  auto* resolution = new QDoubleSpinBox();
  auto* deadband = new QDoubleSpinBox();
  column->addWidget(resolution);
  column->addWidget(deadband);
  VariableRecord before;
  VariableRecord after;
  after.properties["Logging:ValueRes"] = 0.25;
  after.properties["Logging:Deadband"] = 0.07;
  EditorMap map(&page);

  map.learn({QPointer<QWidget>(resolution), QPointer<QWidget>(deadband)}, before, after);
  EXPECT_EQ(map.editorOf("Logging:ValueRes"), nullptr);
  EXPECT_EQ(map.editorOf("Logging:Deadband"), nullptr);

  auto* innerEdit = deadband->findChild<QLineEdit*>();
  ASSERT_NE(innerEdit, nullptr);
  VariableRecord deadbandOnly;
  deadbandOnly.properties["Logging:Deadband"] = 0.07;
  // Stepped twice before the save: still one editor.
  map.learn(
      {QPointer<QWidget>(innerEdit), QPointer<QWidget>(deadband), QPointer<QWidget>(deadband)},
      before, deadbandOnly);
  EXPECT_EQ(map.editorOf("Logging:Deadband"), deadband);
  EXPECT_EQ(map.editorOf("Logging:ValueRes"), nullptr);
}

}  // namespace
