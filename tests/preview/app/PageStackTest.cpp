// The dialog's place for the page on show: one page at a time, and the page
// on show shown again stays as it is, keyboard focus included.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include "preview/app/PageStack.h"

namespace {

using zu::preview::PageStack;

class PageStackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&window);
    stack = new PageStack();
    layout->addWidget(stack);
    edit = new QLineEdit(first);
  }
  // The pages belong to their slots, not to the stack.
  void TearDown() override {
    delete first.data();
    delete second.data();
  }

  void showActive() {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  QWidget window;
  PageStack* stack = nullptr;
  QPointer<QWidget> first = new QWidget();
  QPointer<QWidget> second = new QWidget();
  QLineEdit* edit = nullptr;
};

TEST_F(PageStackTest, PageOnShowShownAgainKeepsTheFocusInIt) {
  stack->showPage(first);
  showActive();
  edit->setFocus();
  ASSERT_TRUE(edit->hasFocus());

  stack->showPage(first);
  EXPECT_EQ(stack->count(), 1);
  EXPECT_EQ(stack->currentWidget(), first.data());
  EXPECT_TRUE(first->isVisible());
  EXPECT_TRUE(edit->hasFocus());
}

TEST_F(PageStackTest, AnotherPageTakesThePlaceAndTheFirstWaitsOutside) {
  stack->showPage(first);
  showActive();
  stack->showPage(second);
  EXPECT_EQ(stack->count(), 1);
  EXPECT_EQ(stack->currentWidget(), second.data());
  EXPECT_EQ(first->parent(), nullptr);
  EXPECT_FALSE(first->isVisible());

  stack->showPage(first);
  EXPECT_EQ(stack->count(), 1);
  EXPECT_EQ(stack->currentWidget(), first.data());
  EXPECT_EQ(second->parent(), nullptr);
}

}  // namespace
