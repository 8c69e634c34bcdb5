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
// then sees the text as the locale writes it. A text without a point or a
// thousands separator, as the spin box writes its own, is left as it is.
QValidator::State DecimalInput::validate(QString& input, int& position) const {
  const QLocale locale = spinBox->locale();
  if (locale != signsFor) {
    signsFor = locale;
    point = QString(locale.decimalPoint());
    separator = QString(locale.groupSeparator());
  }
  const QString& prefix = spinBox->prefix();
  const QString& suffix = spinBox->suffix();
  const Index start = input.startsWith(prefix) ? prefix.size() : 0;
  const Index end = input.size() - start >= suffix.size() && input.endsWith(suffix)
                        ? input.size() - suffix.size()
                        : input.size();
  if (point.size() == 1 && point != QLatin1String(".")) {
    for (Index at = input.indexOf(QLatin1Char('.'), start); at >= 0 && at < end;
         at = input.indexOf(QLatin1Char('.'), at + 1)) {
      input[at] = point.front();
    }
  }
  const Index separatorAt =
      separator.isEmpty() || separator == point ? -1 : input.indexOf(separator, start);
  if (separatorAt >= 0 && separatorAt + separator.size() <= end) {
    return Invalid;
  }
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
