#include "panes/DecimalInput.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QLocale>

namespace zu::variable::dialog::plugins {

void DecimalInput::install(QDoubleSpinBox* spinBox) {
  auto* editor = spinBox->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
  if (editor == nullptr) {
    return;
  }
  editor->setValidator(new DecimalInput(spinBox, editor->validator()));
}

DecimalInput::DecimalInput(QDoubleSpinBox* spinBox, const QValidator* own)
    : QValidator(spinBox), spinBox(spinBox), own(own) {}

// Only the number between prefix and suffix is read; the spin box's own check
// then sees the text as the locale writes it.
QValidator::State DecimalInput::validate(QString& input, int& position) const {
  const QLocale locale = spinBox->locale();
  const QString point(locale.decimalPoint());
  const QString separator(locale.groupSeparator());
  const qsizetype start = input.startsWith(spinBox->prefix()) ? spinBox->prefix().size() : 0;
  const qsizetype end =
      input.endsWith(spinBox->suffix()) && input.size() - start >= spinBox->suffix().size()
          ? input.size() - spinBox->suffix().size()
          : input.size();
  QString number = input.mid(start, end - start);
  if (point.size() == 1 && point != QLatin1String(".")) {
    number.replace(QLatin1Char('.'), point.front());
  }
  if (!separator.isEmpty() && separator != point && number.contains(separator)) {
    return Invalid;
  }
  input.replace(start, end - start, number);
  return own ? own->validate(input, position) : spinBox->validate(input, position);
}

void DecimalInput::fixup(QString& input) const {
  if (own) {
    own->fixup(input);
  } else {
    spinBox->fixup(input);
  }
}

}  // namespace zu::variable::dialog::plugins
