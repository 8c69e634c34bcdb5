// The dialog's list of variables: a change of one row's data, as its mark of
// pending changes, lays out no row, however many the list holds.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringListModel>
#include <QTest>

#include "preview/app/VariableListView.h"

namespace {

using zu::preview::VariableListView;

// Counts the layouts of all rows.
class CountingListView : public VariableListView {
 public:
  void doItemsLayout() override {
    ++layouts;
    VariableListView::doItemsLayout();
  }

  int layouts = 0;
};

TEST(VariableListViewTest, AChangeOfARowsDataLaysOutNoRow) {
  QStringList names;
  for (int row = 0; row < 10000; ++row) {
    names << QStringLiteral("Plant.Tag%1").arg(row);
  }
  QStringListModel model(names);
  CountingListView view;
  view.setModel(&model);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  QCoreApplication::processEvents();
  ASSERT_GT(view.layouts, 0) << "the view laid out its rows once shown";
  view.layouts = 0;

  ASSERT_TRUE(model.setData(model.index(5000), QStringLiteral("Plant.Tag5000 *")));
  QCoreApplication::processEvents();

  EXPECT_EQ(view.layouts, 0);
}

}  // namespace
