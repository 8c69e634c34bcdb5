/*
 * Opens a PreviewDialog over the fixture's variables file and acts on it with simulated clicks and
 * lookups by object name. Helpers that take a dialog find their widgets anew at each call, check
 * boxes only on the page then on show. Those widgets belong to the dialog open returns, so their
 * pointers last no longer than it.
 */
#include "tests/preview/app/DialogFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include "tests/preview/support/TestSession.h"

namespace zu::testing {

using preview::PageModule;
using preview::PreviewDialog;

const PageModule& spinBoxModule() {
  static const PageModule loaded(QStringLiteral(LOGGING_SPINBOX_PAGE_MODULE_PATH));
  return loaded;
}

std::unique_ptr<PreviewDialog> DialogFixture::open(bool managerTool, const PageModule& pageModule) {
  auto dialog = std::make_unique<PreviewDialog>(sessionOn(file.path(), pageModule, managerTool));
  dialog->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  return dialog;
}

QWidget* DialogFixture::page(PreviewDialog& dialog) {
  return dialog.findChild<QStackedWidget*>(QStringLiteral("pageStack"))->currentWidget();
}

QCheckBox* DialogFixture::checkBox(PreviewDialog& dialog, const QString& text) {
  for (QCheckBox* box : page(dialog)->findChildren<QCheckBox*>()) {
    if (box->text() == text) {
      return box;
    }
  }
  return nullptr;
}

QCheckBox* DialogFixture::eventsBox(PreviewDialog& dialog) {
  // The text is compared as the label was set, with the doubled ampersand by which Qt shows a
  // single one.
  return checkBox(dialog, QStringLiteral("Log Alarms && Events"));
}

void DialogFixture::tick(QCheckBox* box) {
  // Half the height serves as x too: a box 20 pixels high is clicked at (10, 10), however wide it
  // is.
  QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier,
                    QPoint(box->height() / 2, box->height() / 2));
}

void DialogFixture::press(PreviewDialog& dialog, QDialogButtonBox::StandardButton which) {
  QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(which), Qt::LeftButton);
}

void DialogFixture::settle() { QCoreApplication::processEvents(); }

void DialogFixture::chooseType(PreviewDialog& dialog, const QString& type) {
  auto* selector = dialog.findChild<QComboBox*>(QStringLiteral("dataType"));
  const int index = selector->findText(type);
  // A failure here leaves only this method; the calling test goes on.
  ASSERT_GE(index, 0) << type.toStdString();
  selector->setCurrentIndex(index);
  // setCurrentIndex alone does not emit activated, which Qt keeps for a person's choice.
  emit selector->activated(index);
}

QString DialogFixture::listed(PreviewDialog& dialog, int row) {
  const QAbstractItemModel* list =
      dialog.findChild<QListView*>(QStringLiteral("variables"))->model();
  return list->index(row, 0).data().toString();
}

}  // namespace zu::testing
