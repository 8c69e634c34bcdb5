#include "preview/app/FoldedNames.h"

#include <algorithm>

#include "preview/app/VariableListModel.h"

namespace zu::preview {

namespace {

bool isAscii(const QString& name) {
  return std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// Qt folds a character in some 7 ns, 0.13 s for a million names; a name of
// ASCII only, as most are, folds as its capitals put in lower case.
void appendFolded(QString& text, const QString& name) {
  if (!isAscii(name)) {
    text += name.toCaseFolded();
    return;
  }
  const qsizetype at = text.size();
  text.resize(at + name.size());
  std::transform(name.begin(), name.end(), text.begin() + at, [](QChar c) {
    const char16_t code = c.unicode();
    return code >= u'A' && code <= u'Z' ? QChar(code - u'A' + u'a') : c;
  });
}

}  // namespace

FoldedNames::FoldedNames(const VariableListModel& variables) {
  const int rows = variables.rowCount();
  starts.reserve(static_cast<std::size_t>(rows) + 1);
  for (int row = 0; row < rows; ++row) {
    starts.push_back(text.size());
    appendFolded(text, variables.name(row));
  }
  starts.push_back(text.size());
  text.squeeze();
}

QStringView FoldedNames::at(int row) const {
  const auto place = static_cast<std::size_t>(row);
  return QStringView(text).mid(starts[place], starts[place + 1] - starts[place]);
}

}  // namespace zu::preview
