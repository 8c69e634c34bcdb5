// What one page taught of its editors, taken to a page made after it: the
// editor found again by what the page gives it, for its data type only, and
// the stored values as the earlier page showed them.
#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <memory>

#include "preview/changes/EditorMap.h"
#include "preview/changes/LearntEditors.h"

namespace {

using zu::preview::EditorMap;
using zu::preview::LearntEditors;
using zu::preview::PropertyChange;
using zu::preview::VariableRecord;

// A page as a module makes it each time: a hidden pane of another data type
// first, whose editors are captioned alike, then the pane on show with two
// editors of one caption.
struct Page {
  Page() {
    auto* panes = new QStackedWidget();
    (new QVBoxLayout(&widget))->addWidget(panes);
    panes->addWidget(pane(hidden));
    panes->addWidget(pane(shown));
    panes->setCurrentIndex(1);
  }

  QWidget* pane(QDoubleSpinBox* (&editors)[2]) {
    auto* pane = new QWidget();
    auto* form = new QFormLayout(pane);
    for (QDoubleSpinBox*& editor : editors) {
      editor = new QDoubleSpinBox();
      form->addRow(QStringLiteral("&Limit"), editor);
      static_cast<QLabel*>(form->labelForField(editor))->setBuddy(editor);
    }
    return pane;
  }

  QWidget widget;
  QDoubleSpinBox* hidden[2] = {};
  QDoubleSpinBox* shown[2] = {};
};

PropertyChange changeOf(const char* property, const char* before, const char* after) {
  PropertyChange change{"Tank.Level", property, QString::fromLatin1(before),
                        QString::fromLatin1(after)};
  change.ofProperty = true;
  return change;
}

const PropertyChange& of(const std::vector<PropertyChange>& changes, const char* subject) {
  for (const PropertyChange& change : changes) {
    if (change.subject == QLatin1String(subject)) {
      return change;
    }
  }
  static const PropertyChange none{};
  ADD_FAILURE() << "no change of " << subject;
  return none;
}

// The user stepped the second "Limit" editor on the first page.
void teach(LearntEditors& lessons, Page& page) {
  EditorMap map(&page.widget);
  map.share(lessons);
  VariableRecord before{"Tank.Level", "Float64", {"Logging"}, {{"Logging:High", 1.0}}};
  VariableRecord after{"Tank.Level", "Float64", {"Logging"}, {{"Logging:High", 2.0}}};
  map.learn({QPointer<QWidget>(page.shown[1])}, before, after);
}

TEST(LearntEditorsTest, APageMadeAfterKnowsTheEditorOfItsDataTypeUntouched) {
  LearntEditors lessons;
  {
    Page first;
    teach(lessons, first);
  }
  Page again;
  again.shown[1]->setValue(2.0);
  EditorMap map(&again.widget);
  map.share(lessons);

  std::vector<PropertyChange> changes{changeOf("Logging:High", "1", "2")};
  map.describe(changes, QStringLiteral("Float64"));
  EXPECT_EQ(changes[0].editor.data(), again.shown[1]);
  EXPECT_EQ(changes[0].caption, QStringLiteral("Limit"));
  EXPECT_EQ(changes[0].shownAfter, QStringLiteral("2.00"));
  EXPECT_EQ(map.editorOf("Logging:High", QStringLiteral("Float64")), again.shown[1]);

  // Another data type's page has other editors: nothing of it is known.
  std::vector<PropertyChange> other{changeOf("Logging:High", "1", "2")};
  map.describe(other, QStringLiteral("String"));
  EXPECT_EQ(other[0].editor.data(), nullptr);
  EXPECT_TRUE(other[0].caption.isEmpty());
}

// The page made again from what the earlier one wrote shows the written
// values at load: the stored value is told as the earlier page told it, while
// it is still the value stored, and by the editor at load where the page was
// made from the stored value; where neither can tell it, as written.
TEST(LearntEditorsTest, APageMadeAgainTellsTheStoredValueAsTheEarlierPageShowedIt) {
  LearntEditors lessons;
  Page first;
  teach(lessons, first);
  EditorMap firstMap(&first.widget);
  firstMap.share(lessons);
  VariableRecord before{"Tank.Level", "Float64", {"Logging"}, {{"Logging:Low", 1.0}}};
  VariableRecord after{"Tank.Level", "Float64", {"Logging"}, {{"Logging:Low", 2.0}}};
  firstMap.learn({QPointer<QWidget>(first.shown[0])}, before, after);

  Page again;
  again.shown[0]->setValue(3.0);
  again.shown[1]->setValue(2.0);
  EditorMap map(&again.widget);
  map.share(lessons);
  map.takeShownAtLoad();
  PropertyChange earlier = changeOf("Logging:High", "1", "2");
  earlier.shownBefore = QStringLiteral("1.00");
  map.recall({earlier});

  std::vector<PropertyChange> changes{changeOf("Logging:High", "1", "2"),
                                      changeOf("Logging:Low", "3", "4")};
  map.describe(changes, QStringLiteral("Float64"));
  EXPECT_EQ(of(changes, "Logging:High").shownBefore, QStringLiteral("1.00"));
  EXPECT_EQ(of(changes, "Logging:Low").shownBefore, QStringLiteral("3.00"));

  std::vector<PropertyChange> storedSince{changeOf("Logging:High", "5", "2")};
  map.describe(storedSince, QStringLiteral("Float64"));
  EXPECT_EQ(storedSince[0].caption, QStringLiteral("Limit"));
  // Not the earlier page's text for another value: the value as written.
  EXPECT_EQ(storedSince[0].shownBefore, QStringLiteral("5"));
}

}  // namespace
