// The marks of the settings unlike their defaults, asked for with the
// dialog's toggle: beside each editor of the page on show whose value is not
// the one a new page shows, following it as it changes, and none once the
// toggle is off.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <vector>

#include "tests/preview/app/DialogFixture.h"

namespace {

using zu::preview::PreviewDialog;
using zu::testing::DialogFixture;

class DefaultMarksTest : public DialogFixture {
 public:
  // The page's widgets whose text is underlined: the captions marked.
  static std::vector<QWidget*> marked(PreviewDialog& dialog) {
    std::vector<QWidget*> underlined;
    for (QWidget* widget : page(dialog)->findChildren<QWidget*>()) {
      if (widget->font().underline()) {
        underlined.push_back(widget);
      }
    }
    return underlined;
  }

  static QCheckBox* toggle(PreviewDialog& dialog) {
    return dialog.findChild<QCheckBox*>(QStringLiteral("markDefaults"));
  }
};

TEST_F(DefaultMarksTest, AChangeFromTheDefaultsIsMarkedWhileAskedFor) {
  auto dialog = open();
  ASSERT_NE(toggle(*dialog), nullptr) << "no toggle for the marks";
  press(*dialog, QDialogButtonBox::RestoreDefaults);
  tick(toggle(*dialog));
  settle();
  EXPECT_EQ(marked(*dialog), std::vector<QWidget*>{}) << "the defaults restored";

  QCheckBox* events = eventsBox(*dialog);
  tick(events);
  settle();
  EXPECT_EQ(marked(*dialog), std::vector<QWidget*>{events});

  tick(events);
  settle();
  EXPECT_EQ(marked(*dialog), std::vector<QWidget*>{}) << "back at its default";

  tick(events);
  tick(toggle(*dialog));
  settle();
  EXPECT_EQ(marked(*dialog), std::vector<QWidget*>{}) << "the toggle off";
}

// The marks against the defaults are not the marks of changes pending: a
// setting stored unlike its default is marked before any edit, and the page
// made for it is the only page that shows.
TEST_F(DefaultMarksTest, AStoredSettingUnlikeItsDefaultIsMarkedWithoutAnEdit) {
  auto dialog = open();
  ASSERT_NE(toggle(*dialog), nullptr) << "no toggle for the marks";
  press(*dialog, QDialogButtonBox::RestoreDefaults);
  QCheckBox* events = eventsBox(*dialog);
  tick(events);
  press(*dialog, QDialogButtonBox::Apply);
  settle();
  ASSERT_TRUE(dialog->pendingChanges().empty());

  tick(toggle(*dialog));
  settle();
  EXPECT_EQ(marked(*dialog), std::vector<QWidget*>{events});
  EXPECT_TRUE(dialog->pendingChanges().empty()) << "marking changes nothing of the variable";
}

// A group box's caption is its title: the widgets in it are not marked with it.
TEST_F(DefaultMarksTest, AGroupIsMarkedByItsTitleAlone) {
  auto dialog = open();
  ASSERT_NE(toggle(*dialog), nullptr) << "no toggle for the marks";
  press(*dialog, QDialogButtonBox::RestoreDefaults);
  tick(toggle(*dialog));
  QGroupBox* data = nullptr;
  for (QGroupBox* group : page(*dialog)->findChildren<QGroupBox*>()) {
    data = group->isCheckable() && group->isVisibleTo(&*dialog) ? group : data;
  }
  ASSERT_NE(data, nullptr);
  ASSERT_TRUE(data->isChecked());
  data->setChecked(false);
  settle();
  EXPECT_EQ(marked(*dialog), std::vector<QWidget*>{data});
}

// After a trip through another data type, whose pane the page may make only
// then, each editor is still held against its own default, and the hidden
// pane's editors, which the user does not see, are not marked.
TEST_F(DefaultMarksTest, AfterATypeTripEachEditorIsHeldAgainstItsOwnDefault) {
  auto dialog = open();
  ASSERT_NE(toggle(*dialog), nullptr) << "no toggle for the marks";
  press(*dialog, QDialogButtonBox::RestoreDefaults);
  tick(toggle(*dialog));
  chooseType(*dialog, QStringLiteral("Structure"));
  chooseType(*dialog, QStringLiteral("Float64"));
  settle();
  EXPECT_EQ(marked(*dialog), std::vector<QWidget*>{});

  QDoubleSpinBox* resolution = nullptr;
  for (QDoubleSpinBox* box : page(*dialog)->findChildren<QDoubleSpinBox*>()) {
    resolution = resolution == nullptr && box->isVisibleTo(&*dialog) ? box : resolution;
  }
  ASSERT_NE(resolution, nullptr);
  resolution->setValue(resolution->value() + resolution->singleStep());
  settle();
  const std::vector<QWidget*> underlined = marked(*dialog);
  ASSERT_EQ(underlined.size(), 1u);
  auto* caption = qobject_cast<QLabel*>(underlined.front());
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->buddy(), resolution);
}

}  // namespace
