// A mouse wheel turned over a guarded editor, as a user turns it: over one
// the user has not focused it changes nothing and takes no focus; over the
// focused one it changes the value as ever.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <functional>

#include "preview/services/WheelFocusGuard.h"

namespace {

using zu::preview::WheelFocusGuard;

struct WheelCase {
  const char* name;
  bool editorFocused;
  bool changes;
  bool passedOn;  // to the widgets around, which may scroll
};

void PrintTo(const WheelCase& row, std::ostream* out) { *out << row.name; }

// A spin box and a combo box under a line edit; the guard is on the page, or on
// the editor itself where it is the tree it is given.
class WheelFocusGuardTest : public ::testing::TestWithParam<WheelCase> {
 protected:
  void SetUp() override {
    auto* column = new QVBoxLayout(&window);
    edit = new QLineEdit();
    spin = new QSpinBox();
    spin->setValue(5);
    combo = new QComboBox();
    combo->addItems({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
    combo->setCurrentIndex(1);
    column->addWidget(edit);
    column->addWidget(spin);
    column->addWidget(combo);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  // One notch down over the middle of the editor; true where the editor left
  // it to the widgets around it.
  static bool turnWheelOver(QWidget* editor) {
    const QPointF at(editor->width() / 2.0, editor->height() / 2.0);
    QWheelEvent wheel(at, editor->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(editor, &wheel);
    return !wheel.isAccepted();
  }

  void checkWheelOver(QWidget* editor, const std::function<bool()>& changed) {
    (GetParam().editorFocused ? editor : static_cast<QWidget*>(edit))->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() != nullptr; }));
    QWidget* const focusedBefore = QApplication::focusWidget();
    // Qt gives the focus by the wheel only where the policy says so; a sent
    // event skips that step, so the policy is looked at.
    EXPECT_EQ(editor->focusPolicy(), Qt::StrongFocus) << "Tab and a click focus it, a wheel not";
    const bool passedOn = turnWheelOver(editor);
    EXPECT_EQ(changed(), GetParam().changes);
    EXPECT_EQ(passedOn, GetParam().passedOn);
    EXPECT_EQ(QApplication::focusWidget(), focusedBefore);
  }

  QWidget window;
  QLineEdit* edit = nullptr;
  QSpinBox* spin = nullptr;
  QComboBox* combo = nullptr;
};

TEST_P(WheelFocusGuardTest, SpinBoxOnThePageChangesOnlyWhenFocused) {
  WheelFocusGuard guard;
  guard.guard(&window);
  checkWheelOver(spin, [&] { return spin->value() != 5; });
}

TEST_P(WheelFocusGuardTest, ComboBoxOnThePageChangesOnlyWhenFocused) {
  WheelFocusGuard guard;
  guard.guard(&window);
  checkWheelOver(combo, [&] { return combo->currentIndex() != 1; });
}

TEST_P(WheelFocusGuardTest, EditorGivenAsTheWholeTreeIsGuardedToo) {
  WheelFocusGuard guard;
  guard.guard(spin);
  checkWheelOver(spin, [&] { return spin->value() != 5; });
}

INSTANTIATE_TEST_SUITE_P(
    Focus, WheelFocusGuardTest,
    ::testing::Values(WheelCase{"UnfocusedEditorStaysAsItIs", false, false, true},
                      WheelCase{"FocusedEditorFollowsTheWheel", true, true, false}),
    [](const ::testing::TestParamInfo<WheelCase>& info) { return std::string(info.param.name); });

}  // namespace
