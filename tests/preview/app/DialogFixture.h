#pragma once

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QString>
#include <memory>

#include "preview/app/PreviewDialog.h"
#include "preview/module/PageModule.h"
#include "tests/preview/support/TestSession.h"
#include "tests/preview/support/VariablesFixture.h"

class QCheckBox;
class QWidget;

namespace zu::testing {

// A page of other widget classes (a spin box and a line edit), loaded once.
const preview::PageModule& spinBoxModule();

// The dialog in this process over a variables file of its own, and what a
// person does with it.
class DialogFixture : public ::testing::Test {
 public:
  // Public, so that the tables of cases may act on a dialog as the tests do.
  std::unique_ptr<preview::PreviewDialog> open(bool managerTool = false,
                                               const preview::PageModule& pageModule = module());

  // The page on show.
  static QWidget* page(preview::PreviewDialog& dialog);
  // The page's check box of that text; null when it has none.
  static QCheckBox* checkBox(preview::PreviewDialog& dialog, const QString& text);
  static QCheckBox* eventsBox(preview::PreviewDialog& dialog);
  // A click on the box's indicator: a box wider than its text takes no click
  // beside the text.
  static void tick(QCheckBox* box);
  static void press(preview::PreviewDialog& dialog, QDialogButtonBox::StandardButton which);
  // Delivers what the widgets' changes posted, as the event loop does between clicks.
  static void settle();
  // Chooses the data type of that name, as a choice from the selector's list does.
  static void chooseType(preview::PreviewDialog& dialog, const QString& type);
  // The name the variable list shows in that row.
  static QString listed(preview::PreviewDialog& dialog, int row);

  VariablesFixture file;
};

}  // namespace zu::testing
