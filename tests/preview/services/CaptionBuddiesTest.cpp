// The host's step that gives each caption label its editor, seen as a screen
// reader sees it: through QAccessible, on widget trees of several shapes.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "preview/services/CaptionBuddies.h"

namespace {

using zu::preview::CaptionBuddies;

// The text of the label that the accessibility layer says labels the widget;
// empty when none does.
QString labelledBy(QWidget* editor) {
  // The label is looked up from the editor's side, by the Label relation, so the tests depend on
  // what assistive software is told and not on how the pairing is stored. For a widget, Qt derives
  // that relation from a QLabel whose buddy is the widget.
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(editor);
  if (accessible == nullptr) {
    // A text that no row expects: an empty string here would pass for "no label" in the rows where
    // heard is empty.
    return QStringLiteral("(no accessible interface)");
  }
  const auto relations = accessible->relations(QAccessible::Label);
  // Each relation pairs an interface with the relation's kind, so first().first is the label's
  // interface. Only the first relation is read.
  return relations.isEmpty() ? QString() : relations.first().first->text(QAccessible::Name);
}

// A page's tree, and the editor whose caption a screen reader should hear.
struct Shape {
  const char* name;
  // Fills the empty page and returns the editor to ask about. What it creates must end up in the
  // page's layout, which makes the page its parent and so its owner.
  std::function<QWidget*(QWidget* page)> build;
  // The expected caption, or an empty string where no label may name the editor; never null.
  const char* heard;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Shape.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const Shape& row, std::ostream* out) { *out << row.name; }

class CaptionBuddiesTest : public ::testing::TestWithParam<Shape> {};

TEST_P(CaptionBuddiesTest, EditorIsLabelledByTheCaptionOverItOrByNone) {
  QWidget page;
  QWidget* editor = GetParam().build(&page);
  // Pairing comes after build, since it needs the finished tree. The page is never shown, so no
  // row relies on a visible window.
  CaptionBuddies::pair(&page);
  // QString compares a null and an empty string as equal, so the QString() of an editor without a
  // label matches a heard of "".
  EXPECT_EQ(labelledBy(editor), QString::fromUtf8(GetParam().heard));
}

// Stacks the two widgets from top to bottom and passes editor through, so that a row can build its
// column and return in one statement. The editor should be one of the two, or the page would not
// own it.
QWidget* columnOf(QWidget* page, QWidget* first, QWidget* second, QWidget* editor) {
  auto* column = new QVBoxLayout(page);
  column->addWidget(first);
  column->addWidget(second);
  return editor;
}

// The last argument turns each row's name into the test's name, so names must be unique and hold
// only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Shapes, CaptionBuddiesTest,
    ::testing::Values(Shape{"SpinBoxUnderCaptionInAColumn",
                            [](QWidget* page) -> QWidget* {
                              auto* spin = new QSpinBox();
                              return columnOf(page, new QLabel(QStringLiteral("Count")), spin,
                                              spin);
                            },
                            "Count"},
                      Shape{"ComboUnderCaptionInAGrid",
                            [](QWidget* page) -> QWidget* {
                              auto* grid = new QGridLayout(page);
                              auto* combo = new QComboBox();
                              // Two captions side by side in row 0, each over its own editor in
                              // row 1. The combo at row 1, column 1 must get "Format" from its own
                              // column, not "Left" from the neighbouring one.
                              grid->addWidget(new QLabel(QStringLiteral("Left")), 0, 0);
                              grid->addWidget(new QLineEdit(), 1, 0);
                              grid->addWidget(new QLabel(QStringLiteral("Format")), 0, 1);
                              grid->addWidget(combo, 1, 1);
                              return combo;
                            },
                            "Format"},
                      Shape{"NestedColumnInsideARow",
                            [](QWidget* page) -> QWidget* {
                              auto* row = new QHBoxLayout(page);
                              auto* column = new QVBoxLayout();
                              auto* edit = new QLineEdit();
                              // The caption and the editor sit one layout deeper than the page's
                              // own, so they are paired only if nested layouts are searched too.
                              row->addLayout(column);
                              row->addStretch(1);
                              column->addWidget(new QLabel(QStringLiteral("Note")));
                              column->addWidget(edit);
                              return edit;
                            },
                            "Note"},
                      Shape{"CaptionBesideTheEditorIsNotOverIt",
                            [](QWidget* page) -> QWidget* {
                              auto* row = new QHBoxLayout(page);
                              auto* edit = new QLineEdit();
                              row->addWidget(new QLabel(QStringLiteral("Beside")));
                              row->addWidget(edit);
                              return edit;
                            },
                            ""},
                      Shape{"OnlyTheCaptionDirectlyOverItNamesIt",
                            [](QWidget* page) -> QWidget* {
                              auto* spin = new QSpinBox();
                              auto* column = new QVBoxLayout(page);
                              // Both labels stand above the spin box. Were "Heading" paired with
                              // it as well, the tree would hold two labels for one editor; the one
                              // directly over it has to win.
                              column->addWidget(new QLabel(QStringLiteral("Heading")));
                              column->addWidget(new QLabel(QStringLiteral("Text")));
                              column->addWidget(spin);
                              return spin;
                            },
                            "Text"},
                      Shape{"CaptionWithABuddyKeepsIt",
                            [](QWidget* page) -> QWidget* {
                              auto* mine = new QLineEdit();
                              auto* under = new QSpinBox();
                              auto* caption = new QLabel(QStringLiteral("Mine"));
                              // The buddy is set before pairing and points past the spin box
                              // directly below. Pairing must leave it alone, so the spin box stays
                              // without a label.
                              caption->setBuddy(mine);
                              auto* column = new QVBoxLayout(page);
                              column->addWidget(caption);
                              column->addWidget(under);
                              column->addWidget(mine);
                              return under;
                            },
                            ""},
                      Shape{"EditorUnderACaptionSpanningTwoRowsOfAGrid",
                            [](QWidget* page) -> QWidget* {
                              auto* grid = new QGridLayout(page);
                              auto* spin = new QSpinBox();
                              // The caption starts in row 0 and spans two rows, so it ends in row
                              // 0 + 2 - 1 = 1 and the spin box in row 2 is directly under it.
                              // Looking only below the starting row would miss the spin box.
                              grid->addWidget(new QLabel(QStringLiteral("Tall")), 0, 0, 2, 1);
                              grid->addWidget(new QLineEdit(), 1, 1);
                              grid->addWidget(spin, 2, 0);
                              return spin;
                            },
                            "Tall"},
                      Shape{"ColumnLaidOutFromTheBottomUp",
                            [](QWidget* page) -> QWidget* {
                              auto* spin = new QSpinBox();
                              // The first item added lies lowest: the spin box at the bottom, the
                              // caption above it, the line edit on top. Going by the order of
                              // adding, the caption would wrongly be given to the line edit.
                              auto* column = new QBoxLayout(QBoxLayout::BottomToTop, page);
                              column->addWidget(spin);
                              column->addWidget(new QLabel(QStringLiteral("Over")));
                              column->addWidget(new QLineEdit());
                              return spin;
                            },
                            "Over"}),
    [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

// A label over something that takes no focus names nothing: it is a heading.
TEST(CaptionBuddiesPlainTest, LabelOverAWidgetWithoutFocusGetsNoBuddy) {
  QWidget page;
  auto* caption = new QLabel(QStringLiteral("Heading"));
  auto* column = new QVBoxLayout(&page);
  column->addWidget(caption);
  // QLabel and plain QWidget both start with Qt::NoFocus, so nothing in this column can take the
  // keyboard.
  column->addWidget(new QLabel(QStringLiteral("Body")));
  column->addWidget(new QWidget());
  CaptionBuddies::pair(&page);
  EXPECT_EQ(caption->buddy(), nullptr);
}

}  // namespace
