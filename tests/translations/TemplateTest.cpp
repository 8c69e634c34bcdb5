// The translators' template in the tree: the texts lupdate finds in the
// module's sources now, each in the context Qt looks it up in at run time,
// and no translations.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QTranslator>
#include <memory>
#include <set>

#include "tests/support/FakeHost.h"
#include "tests/support/LoadedModule.h"
#include "tests/support/WideText.h"
#include "tests/translations/TranslationTemplate.h"

namespace {

using ::testing::IsEmpty;
using ::testing::UnorderedElementsAreArray;
using zu::testing::FakeHost;
using zu::testing::LoadedModule;
using zu::testing::TranslationTemplate;

const QString kTreeTemplate = QStringLiteral(LOGGING_TREE_TEMPLATE);

TEST(TemplateTest, TreeTemplateHoldsWhatLupdateFindsInTheSources) {
  const TranslationTemplate tree(kTreeTemplate);
  const TranslationTemplate regenerated(QStringLiteral(LOGGING_REGENERATED_TEMPLATE));
  // Two empty lists would match, so an empty regenerated template has to fail first.
  ASSERT_THAT(regenerated.texts(), ::testing::Not(IsEmpty()));
  // Order does not matter, but a text listed twice on one side only is a mismatch.
  EXPECT_THAT(tree.texts(), UnorderedElementsAreArray(regenerated.texts()))
      << "the sources' texts have changed: regenerate the template with "
         "cmake --build <build folder> --target update_translations";
}

TEST(TemplateTest, TreeTemplateCarriesNoTranslations) {
  EXPECT_THAT(TranslationTemplate(kTreeTemplate).translated(), IsEmpty());
}

// Translates what the template holds into "[source]" and records each such
// lookup; anything else stays untranslated.
class TemplateTranslator : public QTranslator {
 public:
  explicit TemplateTranslator(const TranslationTemplate& messages) : messages(messages) {}
  // A QTranslator with no file loaded reports itself empty; this one answers from messages
  // instead.
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* source, const char* disambiguation,
                    int) const override {
    // Qt may pass null for a missing disambiguation, while the template holds an empty one.
    const char* comment = disambiguation != nullptr ? disambiguation : "";
    if (!messages.contains(context, source, comment)) {
      // A null string makes Qt go on to the next translator and finally to the source text, which
      // then shows without brackets.
      return QString();
    }
    found.insert(TranslationTemplate::text(QString::fromUtf8(context), QString::fromUtf8(source),
                                           QString::fromUtf8(comment)));
    return QStringLiteral("[%1]").arg(QString::fromUtf8(source));
  }

  // Mutable because translate() is const; a set, so that a text looked up twice counts once.
  mutable std::set<std::string> found;

 private:
  // Held by reference: the template must outlive the translator.
  const TranslationTemplate& messages;
};

// The texts of the labels, buttons and group boxes under widget.
std::vector<QString> shownTexts(const QWidget& widget) {
  std::vector<QString> texts;
  // The search covers all levels below widget but not widget itself; widgets of other kinds add
  // nothing.
  for (const QWidget* child : widget.findChildren<QWidget*>()) {
    if (const auto* label = qobject_cast<const QLabel*>(child)) {
      texts.push_back(label->text());
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(child)) {
      texts.push_back(button->text());
    } else if (const auto* box = qobject_cast<const QGroupBox*>(child)) {
      texts.push_back(box->title());
    }
  }
  return texts;
}

// A module of its own, so that its title is translated here for the first time.
TEST(TemplateTest, EveryTextThePageShowsIsLookedUpAsTheTemplateHoldsIt) {
  const TranslationTemplate messages(kTreeTemplate);
  TemplateTranslator translator(messages);
  // Installed before the module is loaded, so that the title and the widget texts are all looked
  // up through it.
  QCoreApplication::installTranslator(&translator);
  QTemporaryDir folder;
  const auto module = LoadedModule::freshCopy(folder.path().toStdString());
  ASSERT_TRUE(module->isLoaded()) << module->loadError();
  auto* page = module->newPage();
  // This reference keeps the page alive until the release at the end.
  page->addRef();
  FakeHost host;
  std::vector<QString> texts = {QString::fromStdString(zu::testing::utf8(page->title()->c_str()))};
  page->createWidgets(host.container.get());
  const std::vector<QString> widgetTexts = shownTexts(*host.container);
  texts.insert(texts.end(), widgetTexts.begin(), widgetTexts.end());
  QCoreApplication::removeTranslator(&translator);

  // "Log Data" held by the template shows as "[Log Data]". A bare text fails, and so does an empty
  // one, such as that of a label without text.
  for (const QString& text : texts) {
    EXPECT_TRUE(text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']')))
        << "not in the template under the context it is looked up in: " << text.toStdString();
  }
  // The other direction: each template entry must have been looked up by now. As found is a set, a
  // template that lists the same text twice fails here too.
  EXPECT_THAT(translator.found, UnorderedElementsAreArray(messages.texts()))
      << "the template holds texts the page never looks up";
  page->release();
}

}  // namespace
