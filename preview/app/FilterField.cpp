#include "preview/app/FilterField.h"

#include <algorithm>

namespace zu::preview {

namespace {

// The characters a line edit's own hint has room for.
constexpr int kHintCharacters = 17;

}  // namespace

FilterField::FilterField(QWidget* parent) : QLineEdit(parent) {}

// A line edit's hint is room for 17 x's within its frame, margins and side
// buttons: the same frame around the placeholder.
QSize FilterField::sizeHint() const {
  QSize hint = QLineEdit::sizeHint();
  const int frame =
      hint.width() - fontMetrics().horizontalAdvance(QLatin1Char('x')) * kHintCharacters;
  hint.setWidth(std::max(hint.width(), frame + fontMetrics().horizontalAdvance(placeholderText())));
  return hint;
}

QSize FilterField::minimumSizeHint() const {
  return {sizeHint().width(), QLineEdit::minimumSizeHint().height()};
}

}  // namespace zu::preview
