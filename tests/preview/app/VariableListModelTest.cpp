// The list's mark of a variable with changes pending, as the list model gives
// it to the view: bold, a star after the name and a dot in the text's colour;
// an unmarked variable plain, with an icon of the same size that shows nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QPalette>
#include <ostream>

#include "preview/app/VariableListModel.h"

namespace {

using zu::preview::VariableListModel;

// One variable, pending or not.
class OneVariable : public zu::preview::VariableList {
 public:
  explicit OneVariable(bool pending) : pending(pending) {}
  int count() const override { return 1; }
  QString name(int) const override { return kName; }
  bool isPending(int) const override { return pending; }

 private:
  const QString kName = QStringLiteral("Tank.Level");
  bool pending;
};

struct MarkCase {
  const char* name;
  bool pending;
};

void PrintTo(const MarkCase& row, std::ostream* out) { *out << row.name; }

class VariableListModelTest : public ::testing::TestWithParam<MarkCase> {};

TEST_P(VariableListModelTest, BoldAndStarredOnlyWhenPending) {
  const OneVariable variable(GetParam().pending);
  const VariableListModel model(variable);
  const QModelIndex row = model.index(0);
  EXPECT_EQ(model.data(row, Qt::FontRole).value<QFont>().bold(), GetParam().pending);
  EXPECT_EQ(model.data(row, Qt::DisplayRole).toString(),
            GetParam().pending ? QStringLiteral("Tank.Level *") : QStringLiteral("Tank.Level"));
}

TEST_P(VariableListModelTest, DotInTheTextsColourOnlyWhenPending) {
  const QPalette before = QGuiApplication::palette();
  QPalette palette = before;
  palette.setColor(QPalette::Text, QColor(200, 0, 0));
  QGuiApplication::setPalette(palette);
  const OneVariable variable(GetParam().pending);
  const VariableListModel model(variable);
  QGuiApplication::setPalette(before);
  const QImage image =
      model.data(model.index(0), Qt::DecorationRole).value<QIcon>().pixmap(16, 16).toImage();
  ASSERT_EQ(image.size(), QSize(16, 16));
  const QColor middle = image.pixelColor(8, 8);
  EXPECT_EQ(middle.alpha() == 255 && middle.red() == 200, GetParam().pending);
  EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
}

// The tip, which a screen reader reads too, says what the mark shows.
TEST_P(VariableListModelTest, TipTellsOfChangesOnlyWhenPending) {
  const OneVariable variable(GetParam().pending);
  const VariableListModel model(variable);
  EXPECT_EQ(model.data(model.index(0), Qt::ToolTipRole).toString(),
            GetParam().pending ? QStringLiteral("Tank.Level: changes pending")
                               : QStringLiteral("Tank.Level"));
}

INSTANTIATE_TEST_SUITE_P(Marks, VariableListModelTest,
                         ::testing::Values(MarkCase{"Pending", true}, MarkCase{"Unchanged", false}),
                         [](const ::testing::TestParamInfo<MarkCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
