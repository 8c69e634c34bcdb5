// The dialog keeps to its size and to the screen whatever it says, and makes
// room for the texts of its column in any language.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTest>
#include <QToolButton>
#include <QTranslator>
#include <cstring>

#include "tests/preview/app/DialogFixture.h"
#include "tests/preview/support/TestSession.h"

namespace {

using zu::preview::PreviewDialog;
using zu::testing::DialogFixture;
using zu::testing::module;

// A translation far longer than the English texts of the column.
class LongTranslator : public QTranslator {
 public:
  static constexpr const char* kPendingOnly =
      "Nur die Variablen mit noch nicht gespeicherten Änderungen anzeigen";
  static constexpr const char* kPlaceholder = "Variablen filtern (* und ? als Platzhalter)";

  QString translate(const char* /*context*/, const char* source, const char* /*disambiguation*/,
                    int /*n*/) const override {
    if (std::strcmp(source, "Only with changes") == 0) {
      return QString::fromUtf8(kPendingOnly);
    }
    if (std::strcmp(source, "Filter (* and ? as wildcards)") == 0) {
      return QString::fromUtf8(kPlaceholder);
    }
    return QString();
  }
  bool isEmpty() const override { return false; }
};

// Installed for the life of the test only.
struct Installed {
  explicit Installed(QTranslator& translator) : translator(translator) {
    QCoreApplication::installTranslator(&translator);
  }
  ~Installed() { QCoreApplication::removeTranslator(&translator); }
  QTranslator& translator;
};

class DialogFitTest : public DialogFixture {
 public:
  // A dialog whose OK and Apply write to that path.
  std::unique_ptr<PreviewDialog> openWritingTo(const QString& output) {
    auto dialog = std::make_unique<PreviewDialog>(
        zu::testing::sessionOn(file.path(), module(), false, output));
    dialog->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    settle();
    return dialog;
  }

  // A folder under the fixture's of some 230 characters, as a plant's share may be named.
  QString deepFolder() const {
    QString path = file.folder();
    while (path.size() < 230) {
      path += QStringLiteral("/Archiv der Protokollierung");
    }
    return path;
  }

  // Every button of the dialog lies on the screen, and inside the dialog.
  static void expectButtonsOnScreen(PreviewDialog& dialog) {
    const QRect screen = dialog.screen()->availableGeometry();
    for (QPushButton* button :
         dialog.findChild<QDialogButtonBox*>()->findChildren<QPushButton*>()) {
      const QRect place(button->mapToGlobal(QPoint(0, 0)), button->size());
      EXPECT_TRUE(screen.contains(place))
          << button->text().toStdString() << " at " << place.x() << "," << place.y() << " "
          << place.width() << "x" << place.height() << " beyond the screen's width "
          << screen.width();
      EXPECT_TRUE(
          dialog.rect().contains(QRect(button->mapTo(&dialog, QPoint(0, 0)), button->size())))
          << button->text().toStdString();
    }
  }

  // The list's name of its first variable made as long as a plant's.
  void lengthenFirstName(const QString& name) {
    QByteArray bytes = file.original();
    bytes.replace("\"Tank.Level\"", "\"" + name.toUtf8() + "\"");
    file.replace(bytes);
  }
};

// A refused save names the whole path and the reason; the message wraps or
// is cut inside the dialog, which keeps its size, and so does the message of
// a save that succeeds after it.
TEST_F(DialogFitTest, ALongMessageKeepsTheDialogsSizeAndItsButtonsOnTheScreen) {
  const QString output = deepFolder() + QStringLiteral("/variables.json");
  auto dialog = openWritingTo(output);
  const QSize before = dialog->size();
  tick(eventsBox(*dialog));
  settle();

  press(*dialog, QDialogButtonBox::Apply);
  settle();
  ASSERT_TRUE(dialog->statusText().startsWith(output + QStringLiteral(": cannot write")))
      << dialog->statusText().toStdString();
  ASSERT_GT(dialog->statusText().size(), 250);
  EXPECT_EQ(dialog->size(), before);
  EXPECT_LE(dialog->minimumSizeHint().width(), before.width());
  expectButtonsOnScreen(*dialog);

  ASSERT_TRUE(QDir().mkpath(deepFolder()));
  press(*dialog, QDialogButtonBox::Apply);
  settle();
  ASSERT_TRUE(dialog->statusText().startsWith(QStringLiteral("Saved to ")))
      << dialog->statusText().toStdString();
  EXPECT_EQ(dialog->size(), before);
  expectButtonsOnScreen(*dialog);
}

// A longer "Only with changes" is shown whole, and the filter's placeholder
// with its wildcard hint: the column takes the room its texts need.
TEST_F(DialogFitTest, TheColumnMakesRoomForALongTranslation) {
  LongTranslator german;
  const Installed installed(german);
  auto dialog = open();
  settle();

  auto* pendingOnly = dialog->findChild<QCheckBox*>(QStringLiteral("pendingOnly"));
  ASSERT_EQ(pendingOnly->text(), QString::fromUtf8(LongTranslator::kPendingOnly));
  EXPECT_GE(pendingOnly->width(), pendingOnly->sizeHint().width());

  auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("variableFilter"));
  ASSERT_EQ(field->placeholderText(), QString::fromUtf8(LongTranslator::kPlaceholder));
  // The placeholder stands between where the text begins and the clear button.
  auto* clear = field->findChild<QToolButton*>();
  ASSERT_NE(clear, nullptr);
  const int room =
      clear->geometry().left() - field->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
  EXPECT_GE(room, field->fontMetrics().horizontalAdvance(field->placeholderText()));
}

// A plant's long name is shown whole, marked as pending too, where the window
// has the room.
TEST_F(DialogFitTest, TheColumnMakesRoomForALongName) {
  lengthenFirstName(QStringLiteral("Area01.Line00.Tank000.SpeedSetpoint"));
  auto dialog = open();
  dialog->resize(1200, dialog->height());
  tick(eventsBox(*dialog));
  settle();
  auto* list = dialog->findChild<QListView*>(QStringLiteral("variables"));
  ASSERT_TRUE(listed(*dialog, 0).startsWith(QStringLiteral("Area01.Line00")));
  EXPECT_GE(list->viewport()->width(), list->visualRect(list->model()->index(0, 0)).right());
  EXPECT_GE(list->viewport()->width(), list->sizeHintForColumn(0));
}

// The user widens the column with the splitter between it and the page: the
// list takes the room.
TEST_F(DialogFitTest, TheSplitterWidensTheColumn) {
  auto dialog = open();
  dialog->resize(1200, dialog->height());
  settle();
  auto* list = dialog->findChild<QListView*>(QStringLiteral("variables"));
  auto* splitter = dialog->findChild<QSplitter*>();
  ASSERT_NE(splitter, nullptr);
  ASSERT_EQ(splitter->count(), 2);
  ASSERT_TRUE(splitter->widget(0)->isAncestorOf(list));
  const int before = list->width();
  QList<int> sizes = splitter->sizes();
  sizes[0] += 150;
  sizes[1] -= 150;
  splitter->setSizes(sizes);
  settle();
  EXPECT_EQ(list->width(), before + 150);
}

}  // namespace
