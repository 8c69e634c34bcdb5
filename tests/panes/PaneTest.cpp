/*
 * Walks a pane's Qt layouts by position and hands the tests the widgets found there. Null passes
 * through every step, from itemOf to the closing qobject_cast, so a layout of another shape gives
 * a null result instead of a crash. The two expect functions check that shape with ASSERT macros,
 * which return from the helper alone; a caller that builds on the result has to check for a fatal
 * failure itself.
 */
#include "tests/panes/PaneTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>

namespace zu::testing {

namespace {

QLayoutItem* itemOf(QLayout* layout, int index) {
  return layout != nullptr ? layout->itemAt(index) : nullptr;
}

QLayout* layoutAt(QLayout* layout, int index) {
  QLayoutItem* item = itemOf(layout, index);
  return item != nullptr ? item->layout() : nullptr;
}

QWidget* widgetAt(QLayout* layout, int index) {
  QLayoutItem* item = itemOf(layout, index);
  return item != nullptr ? item->widget() : nullptr;
}

}  // namespace

LabeledEditorParts labeledEditorAt(QLayout* layout, int index) {
  auto* column = qobject_cast<QVBoxLayout*>(layoutAt(layout, index));
  auto* caption = qobject_cast<QLabel*>(widgetAt(column, 0));
  QWidget* editor = widgetAt(column, 1);
  // A column with a third item is refused as well. All three pointers come back null together, so
  // callers need to test just one of them.
  if (column == nullptr || column->count() != 2 || caption == nullptr || editor == nullptr) {
    return {};
  }
  return {column, caption, editor};
}

void expectTopAlignedRowEndingInStretch(QWidget& pane) {
  auto* outer = qobject_cast<QHBoxLayout*>(pane.layout());
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(outer->contentsMargins(), QMargins(0, 0, 0, 0));
  EXPECT_EQ(outer->alignment(), Qt::AlignTop);
  ASSERT_EQ(outer->count(), 2);
  EXPECT_NE(outer->itemAt(0)->layout(), nullptr);
  EXPECT_EQ(outer->stretch(0), 0);
  ASSERT_NE(outer->itemAt(1)->spacerItem(), nullptr);
  EXPECT_EQ(outer->stretch(1), 1);
}

void expectLabeledEditor(QLayout* layout, int index, const QString& caption, QWidget& pane) {
  const LabeledEditorParts parts = labeledEditorAt(layout, index);
  ASSERT_NE(parts.column, nullptr);
  EXPECT_EQ(parts.column->spacing(), 0);
  EXPECT_EQ(parts.column->direction(), QBoxLayout::TopToBottom);
  for (int item = 0; item < 2; ++item) {
    EXPECT_EQ(parts.column->stretch(item), 0);
    // An empty alignment lets the item fill its cell.
    EXPECT_EQ(parts.column->itemAt(item)->alignment(), Qt::Alignment());
  }
  EXPECT_EQ(parts.caption->text(), caption);
  EXPECT_EQ(parts.caption->buddy(), nullptr);
  // The layout hands its widgets to the widget it is installed on, so both end up as children of
  // the pane however deep the column is nested.
  EXPECT_EQ(parts.caption->parent(), &pane);
  EXPECT_EQ(parts.editor->parent(), &pane);
}

QLayout* analogColumn(QWidget& analogPane) { return layoutAt(analogPane.layout(), 0); }

QDoubleSpinBox* resolutionSpinBox(QWidget& analogPane) {
  return qobject_cast<QDoubleSpinBox*>(labeledEditorAt(analogColumn(analogPane), 0).editor);
}

QDoubleSpinBox* deadbandSpinBox(QWidget& analogPane) {
  return qobject_cast<QDoubleSpinBox*>(labeledEditorAt(analogColumn(analogPane), 1).editor);
}

QComboBox* formatComboBox(QWidget& stringPane) {
  return qobject_cast<QComboBox*>(labeledEditorAt(stringPane.layout(), 0).editor);
}

QCheckBox* logDataCheckBox(QWidget& customPane) {
  return qobject_cast<QCheckBox*>(widgetAt(customPane.layout(), 0));
}

}  // namespace zu::testing
