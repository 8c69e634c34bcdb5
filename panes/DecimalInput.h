#pragma once

#include <QLocale>
#include <QPointer>
#include <QString>
#include <QValidator>

class QDoubleSpinBox;

namespace zu::variable::dialog::plugins {

// What the user types into a spin box of the page's numbers, read as meant. A
// number here never has thousands separators, so where the spin box's locale
// writes a decimal comma (or another sign), a point typed is that sign; the
// locale's thousands separator itself is refused. Qt's spin box alone would
// take "0.25" in German as 25, the point being a thousands separator there.
// It sits before the spin box's own check, which it then asks.
class DecimalInput : public QValidator {
 public:
  // Installs a new one on the spin box's editor; the spin box owns it.
  static void install(QDoubleSpinBox* spinBox);

  State validate(QString& input, int& position) const override;
  void fixup(QString& input) const override;

 private:
  using Index = decltype(QString().size());

  DecimalInput(QDoubleSpinBox* spinBox, const QValidator* own);

  QDoubleSpinBox* spinBox;
  QPointer<const QValidator> own;
  // The locale's decimal sign and thousands separator, kept while the spin
  // box's locale stays the same, since the check runs on every change.
  mutable QLocale signsFor{QLocale::c()};
  mutable QString point{QStringLiteral(".")};
  mutable QString separator{QStringLiteral(",")};
};

}  // namespace zu::variable::dialog::plugins
