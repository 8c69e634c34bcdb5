/*
 * Checks a page made directly with new: its title and group list, and how long its block lives.
 * The fixture takes a page's first reference before a test and gives it back afterwards. The title
 * and the group list are built once and shared by the pages, so they outlast a single test, and a
 * later test sees what an earlier one built. The lifetime tests make their own page and follow its
 * block through the task allocator's probe.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

#include "page/LoggingPage.h"
#include "tests/support/TaskAllocatorProbe.h"
#include "tests/support/WideText.h"

namespace {

using zu::testing::TaskAllocatorProbe;
using zu::testing::utf8;
using zu::variable::dialog::EventListener;
using zu::variable::dialog::QtPage;
using zu::variable::dialog::plugins::LoggingPage;

// Answers "Logging" in the context QObject with a German title.
class GermanTitle : public QTranslator {
 public:
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* source, const char* disambiguation,
                    int n) const override {
    Q_UNUSED(disambiguation);
    Q_UNUSED(n);
    if (QByteArray(context) == "QObject" && QByteArray(source) == "Logging") {
      return QStringLiteral("Protokoll");
    }
    // A null string means no translation, so Qt goes on to other translators and at last to the
    // source text.
    return QString();
  }
};

class LoggingPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    page = new LoggingPage();
    // A new page starts at count zero; this is the reference that TearDown releases.
    page->addRef();
  }
  void TearDown() override { page->release(); }

  QtPage* page = nullptr;
};

TEST_F(LoggingPageTest, TitleIsBuiltOnceAndNotTranslatedAgain) {
  const auto* first = page->title();
  const std::string text = utf8(first->c_str());
  GermanTitle translator;
  QCoreApplication::installTranslator(&translator);
  // A title built again now would show as another address or as the German text.
  const auto* second = page->title();
  QCoreApplication::removeTranslator(&translator);
  EXPECT_EQ(second, first);
  EXPECT_EQ(utf8(second->c_str()), text);
}

TEST_F(LoggingPageTest, TitleWithoutTranslatorIsLogging) {
  EXPECT_EQ(utf8(page->title()->c_str()), "Logging");
}

TEST_F(LoggingPageTest, GroupListHoldsOneUntranslatedLogging) {
  GermanTitle translator;
  QCoreApplication::installTranslator(&translator);
  const auto* groups = page->groupNames();
  QCoreApplication::removeTranslator(&translator);
  ASSERT_EQ(groups->size(), 1u);
  EXPECT_EQ(utf8(groups->begin[0].c_str()), "Logging");
  EXPECT_EQ(groups->begin[0].length(), 7u);
}

TEST_F(LoggingPageTest, SecondaryGroupNamesIsTheVeryGroupList) {
  EXPECT_EQ(page->secondaryGroupNames(), page->groupNames());
}

TEST_F(LoggingPageTest, EveryPageSharesTheTitleAndTheGroupList) {
  QtPage* other = new LoggingPage();
  other->addRef();
  EXPECT_EQ(other->title(), page->title());
  EXPECT_EQ(other->groupNames(), page->groupNames());
  other->release();
}

TEST_F(LoggingPageTest, LaterCallsAllocateNothing) {
  page->title();
  page->groupNames();
  // The count is read only after both shared objects surely exist, whichever test ran first.
  const std::int64_t before = TaskAllocatorProbe::allocations();
  page->title();
  page->groupNames();
  page->secondaryGroupNames();
  EXPECT_EQ(TaskAllocatorProbe::allocations(), before);
}

TEST_F(LoggingPageTest, IsValidAndHasHelpBeforeWidgetsExist) {
  EXPECT_TRUE(page->isValid());
  EXPECT_TRUE(page->hasHelp());
}

TEST(LoggingPageLifetimeTest, PageLivesInTheTaskAllocatorUntilTheLastRelease) {
  LoggingPage* page = new LoggingPage();
  EXPECT_TRUE(TaskAllocatorProbe::isLive(page));
  EXPECT_EQ(page->addRef(), 1);
  EXPECT_EQ(page->addRef(), 2);
  page->release();
  // The count went 1, 2 and is back at 1 here; the next release brings it to zero.
  EXPECT_TRUE(TaskAllocatorProbe::isLive(page));
  page->release();
  EXPECT_FALSE(TaskAllocatorProbe::isLive(page));
}

TEST(LoggingPageLifetimeTest, DeletingThroughTheListenerDestroysTheWholePage) {
  LoggingPage* page = new LoggingPage();
  EventListener* listener = page;
  ASSERT_NE(static_cast<void*>(listener), static_cast<void*>(page));
  // The listener part lies at another address than the page, so the delete must reach the start of
  // the whole object through the virtual destructor.
  delete listener;
  EXPECT_FALSE(TaskAllocatorProbe::isLive(page));
  EXPECT_EQ(TaskAllocatorProbe::foreignFrees(), 0);
}

}  // namespace
