#pragma once

#include <gtest/gtest.h>

#include <QLocale>

#include "tests/support/FakeHost.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLayout;
class QString;
class QVBoxLayout;
class QWidget;

namespace zu::testing {

// Every pane test: a fake host, and the C locale so that numbers read the same
// on every machine. The locale is set before any pane of the test is built.
class PaneTest : public ::testing::Test {
 protected:
  PaneTest() { QLocale::setDefault(QLocale::c()); }

  FakeHost host;
};

// A caption-over-editor column as found in a pane's layouts; all null where
// the item at that place is no such column.
struct LabeledEditorParts {
  QVBoxLayout* column = nullptr;
  QLabel* caption = nullptr;
  QWidget* editor = nullptr;
};
LabeledEditorParts labeledEditorAt(QLayout* layout, int index);

// The editors of each pane, reached through its layouts; null where the
// layouts are not shaped as the pane builds them.
QDoubleSpinBox* resolutionSpinBox(QWidget& analogPane);
QDoubleSpinBox* deadbandSpinBox(QWidget& analogPane);
QComboBox* formatComboBox(QWidget& stringPane);
QCheckBox* logDataCheckBox(QWidget& customPane);

// The outer layout of the analog and string panes: a row without margins,
// aligned to the top, of one column (stretch 0) and a stretch of factor 1.
void expectTopAlignedRowEndingInStretch(QWidget& pane);
// A caption standing directly over its editor, both Qt children of the pane.
void expectLabeledEditor(QLayout* layout, int index, const QString& caption, QWidget& pane);

// The column layout of the analog pane, which holds its two captioned editors.
QLayout* analogColumn(QWidget& analogPane);

}  // namespace zu::testing
