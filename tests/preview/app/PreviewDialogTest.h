#pragma once

#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>
#include <ostream>
#include <string>
#include <vector>

#include "preview/app/PreviewDialog.h"
#include "preview/changes/ChangesView.h"
#include "preview/changes/PropertyChange.h"
#include "preview/services/PreviewContainer.h"
#include "tests/preview/app/DialogFixture.h"

// Readable texts in the failures' messages.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace zu::testing {

using preview::ChangesView;
using preview::PreviewDialog;
using preview::PropertyChange;

const char* const kAnalog = "zu::variable::dialog::plugins::AnalogPane";
const char* const kString = "zu::variable::dialog::plugins::StringPane";
const char* const kCustom = "zu::variable::dialog::plugins::CustomPane";

// The dialog over its own file, with what the tests of its parts ask of it.
class PreviewDialogTest : public DialogFixture {
 public:
  // The pages' containers alive in the process, on show or not.
  static int livePages() {
    int count = 0;
    for (QWidget* widget : QApplication::allWidgets()) {
      count += dynamic_cast<zu::preview::PreviewContainer*>(widget) != nullptr ? 1 : 0;
    }
    return count;
  }

  // The class of the one pane on show in the page.
  static std::string paneOnShow(PreviewDialog& dialog) {
    std::string shown;
    for (QWidget* widget : page(dialog)->findChildren<QWidget*>()) {
      const std::string name = widget->metaObject()->className();
      if ((name == kAnalog || name == kString || name == kCustom) && widget->isVisible()) {
        EXPECT_TRUE(shown.empty()) << "two panes on show: " << shown << ", " << name;
        shown = name;
      }
    }
    return shown;
  }

  static QDoubleSpinBox* deadbandBox(PreviewDialog& dialog) {
    for (QDoubleSpinBox* box : page(dialog)->findChildren<QDoubleSpinBox*>()) {
      if (box->suffix() == QLatin1String(" %")) {
        return box;
      }
    }
    return nullptr;
  }

  static void selectVariable(PreviewDialog& dialog, const QString& name) {
    for (int index = 0; index < dialog.variableCount(); ++index) {
      if (dialog.variableName(index) == name) {
        dialog.selectVariable(index);
        return;
      }
    }
    FAIL() << "no variable " << name.toStdString();
  }

  QJsonObject savedProperties(const QString& name) const {
    return file.variable(name).value("properties").toObject();
  }

  QJsonObject originalVariable(const QString& name) const {
    return VariablesFixture::variableIn(QJsonDocument::fromJson(file.original()).object(), name);
  }
};

// What OK would write, on show before it is pressed.
class ChangesTest : public PreviewDialogTest {
 public:
  // The dialog as the active window, where the keyboard's focus goes.
  std::unique_ptr<PreviewDialog> openActive() {
    auto dialog = open();
    QApplication::setActiveWindow(dialog.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    return dialog;
  }

  // The focused widget, a spin box's or combo box's line edit counting as its owner.
  static QWidget* focused() {
    QWidget* widget = QApplication::focusWidget();
    QWidget* parent = widget != nullptr ? widget->parentWidget() : nullptr;
    if (qobject_cast<QLineEdit*>(widget) != nullptr &&
        (qobject_cast<QAbstractSpinBox*>(parent) != nullptr ||
         qobject_cast<QComboBox*>(parent) != nullptr)) {
      return parent;
    }
    return widget;
  }

 protected:
  static bool applyEnabled(PreviewDialog& dialog) {
    return dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Apply)->isEnabled();
  }

  static QStringList lines(const std::vector<PropertyChange>& changes) {
    QStringList all;
    for (const PropertyChange& change : changes) {
      all << change.line();
    }
    return all;
  }

  static ChangesView& view(PreviewDialog& dialog) { return *dialog.findChild<ChangesView*>(); }

  void storeDeadband(const QByteArray& value) {
    QByteArray bytes = file.original();
    bytes.replace(R"("Logging:Deadband": 0.05)", R"("Logging:Deadband": )" + value);
    file.replace(bytes);
  }
};

}  // namespace zu::testing
