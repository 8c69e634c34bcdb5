// A page built and loaded in a container that is not on screen lays nothing
// out, and so measures no text, until the container is shown or rendered; it
// then looks exactly as a page loaded on screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLayout>
#include <QRect>
#include <QWidget>
#include <vector>

#include "tests/page/PageHarness.h"
#include "tests/page/TypeOfKind.h"

namespace {

using zu::testing::PageHarness;
using zu::testing::TypeOfKind;

// Where every widget of the page that is on show stands, in the order the
// tree gives. The stacks' other widgets keep whatever they last had.
std::vector<QRect> geometries(QWidget* container) {
  std::vector<QRect> result{QRect(QPoint(), container->size())};
  for (const QWidget* widget : container->findChildren<QWidget*>()) {
    if (widget->isVisibleTo(container)) {
      result.push_back(widget->geometry());
    }
  }
  return result;
}

std::vector<bool> layoutsEnabled(QWidget* container) {
  std::vector<bool> result;
  for (const QLayout* layout : container->findChildren<QLayout*>()) {
    result.push_back(layout->isEnabled());
  }
  return result;
}

void showAndSettle(QWidget* container) {
  container->show();
  QApplication::processEvents();
}

class OutOfSightLayoutTest : public ::testing::TestWithParam<TypeOfKind> {
 protected:
  void SetUp() override {
    outOfSight.build();
    outOfSight.setKind(GetParam().kind, GetParam().customOnly);
    outOfSight.page().load(&outOfSight.host.set);
  }

  QWidget* container() { return outOfSight.host.container.get(); }

  // A variable of that type loaded into a page whose container is on screen.
  static std::vector<QRect> loadedOnScreen(const TypeOfKind& type) {
    PageHarness onScreen;
    onScreen.build();
    showAndSettle(onScreen.host.container.get());
    onScreen.setKind(type.kind, type.customOnly);
    onScreen.page().load(&onScreen.host.set);
    QApplication::processEvents();
    return geometries(onScreen.host.container.get());
  }

  PageHarness outOfSight;
};

TEST_P(OutOfSightLayoutTest, NothingIsLaidOutWhileTheContainerIsUnseen) {
  for (const QLayout* layout : container()->findChildren<QLayout*>()) {
    EXPECT_EQ(layout->geometry(), QRect()) << layout->parentWidget()->metaObject()->className();
  }
  for (const bool enabled : layoutsEnabled(container())) {
    EXPECT_TRUE(enabled);
  }
}

TEST_P(OutOfSightLayoutTest, ShownItLooksAsAPageLoadedOnScreen) {
  showAndSettle(container());
  EXPECT_EQ(geometries(container()), loadedOnScreen(GetParam()));
}

TEST_P(OutOfSightLayoutTest, RenderedUnseenItLooksAsAPageLoadedOnScreen) {
  container()->grab();
  EXPECT_FALSE(container()->isVisible());
  EXPECT_EQ(geometries(container()), loadedOnScreen(GetParam()));
}

// The numeric pane's layout too, which the first load of a string variable
// never shows: switched to later, on screen, it is laid out at once.
TEST_P(OutOfSightLayoutTest, APaneSwitchedToOnScreenIsLaidOutAtOnce) {
  showAndSettle(container());
  outOfSight.setKind(1);
  outOfSight.page().load(&outOfSight.host.set);
  QApplication::processEvents();
  EXPECT_EQ(geometries(container()), loadedOnScreen(TypeOfKind{1, false}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, OutOfSightLayoutTest,
                         ::testing::Values(TypeOfKind{1, false}, TypeOfKind{11, false},
                                           TypeOfKind{0, false}, TypeOfKind{11, true}));

}  // namespace
