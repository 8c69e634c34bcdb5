// What a screen reader is told of the outcome of Apply and OK: the status
// line is a status bar whose name is the message, and each message is sent
// as an alert, which screen readers speak wherever the focus is.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPointer>
#include <QTest>
#include <vector>

#include "tests/preview/app/DialogFixture.h"
#include "tests/preview/support/VariablesFixture.h"

namespace {

using zu::testing::DialogFixture;
using zu::testing::theirVersion;
using zu::testing::writeFile;

// An event as the accessibility bridge got it: its kind, its widget, and
// that widget's role and name at that moment.
struct Heard {
  QAccessible::Event type;
  QPointer<QObject> object;
  QAccessible::Role role;
  QString name;
};

std::vector<Heard>& heard() {
  static std::vector<Heard> events;
  return events;
}

void listen(QAccessibleEvent* event) {
  QAccessibleInterface* accessible = event->accessibleInterface();
  heard().push_back({event->type(), event->object(),
                     accessible != nullptr ? accessible->role() : QAccessible::NoRole,
                     accessible != nullptr ? accessible->text(QAccessible::Name) : QString()});
}

class StatusAnnouncementTest : public DialogFixture {
 public:
  void SetUp() override {
    heard().clear();
    QAccessible::installUpdateHandler(&listen);
  }
  void TearDown() override { QAccessible::installUpdateHandler(nullptr); }

  // The alerts sent since the last look, as the name of a status bar each.
  static QStringList alerts() {
    QStringList told;
    for (const Heard& event : heard()) {
      if (event.type == QAccessible::Alert) {
        EXPECT_EQ(event.role, QAccessible::StatusBar) << event.name.toStdString();
        told << event.name;
      }
    }
    heard().clear();
    return told;
  }
};

// A refused OK, then an Apply that writes over the file, each told once with the
// reason or the place, as the status line shows it.
// Events reach the handler only where the platform has accessibility on: on
// X with a screen reader's bus, where scripts/window-test runs this test.
TEST_F(StatusAnnouncementTest, TheOutcomeOfEverySaveIsAnnounced) {
  auto dialog = open();
  // The bridge turns on once it has reached the screen reader's bus.
  const bool required = qEnvironmentVariableIsSet("LOGGING_REQUIRE_ACCESSIBILITY");
  const bool on = required ? QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000)
                           : QAccessible::isActive();
  if (!on) {
    ASSERT_FALSE(required) << "no accessibility on " << qPrintable(qGuiApp->platformName());
    GTEST_SKIP() << "no accessibility on this platform (" << qPrintable(qGuiApp->platformName())
                 << "); scripts/window-test runs this on X";
  }
  tick(eventsBox(*dialog));
  settle();
  ASSERT_TRUE(writeFile(file.path(), theirVersion(file, false)));
  alerts();

  press(*dialog, QDialogButtonBox::Ok);
  ASSERT_TRUE(dialog->statusText().contains(QStringLiteral("changed since the preview read it")));
  EXPECT_EQ(alerts(), QStringList{dialog->statusText()});

  press(*dialog, QDialogButtonBox::Apply);
  ASSERT_TRUE(dialog->statusText().startsWith(QStringLiteral("Saved to ")));
  EXPECT_EQ(alerts(), QStringList{dialog->statusText()});
}

// The line as a screen reader finds it when it reads the window: a status bar
// that holds the last message.
TEST_F(StatusAnnouncementTest, TheStatusLineIsAStatusBarNamedByItsMessage) {
  auto dialog = open();
  tick(eventsBox(*dialog));
  settle();
  press(*dialog, QDialogButtonBox::Apply);
  auto* line = dialog->findChild<QWidget*>(QStringLiteral("status"));
  ASSERT_NE(line, nullptr);
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(line);
  ASSERT_NE(accessible, nullptr);
  EXPECT_EQ(accessible->role(), QAccessible::StatusBar);
  EXPECT_EQ(accessible->text(QAccessible::Name), dialog->statusText());
}

}  // namespace
