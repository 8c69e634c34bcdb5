#include "preview/app/NamePattern.h"

namespace zu::preview {

namespace {

bool hasWildcards(const QString& text) {
  return text.contains(QLatin1Char('*')) || text.contains(QLatin1Char('?')) ||
         text.contains(QLatin1Char('['));
}

}  // namespace

NamePattern::NamePattern(const QString& text) : wild(hasWildcards(text)) {
  if (wild) {
    wildcards = QRegularExpression(QRegularExpression::wildcardToRegularExpression(text),
                                   QRegularExpression::CaseInsensitiveOption);
  } else {
    substring = text.toCaseFolded();
    matcher = QStringMatcher(substring);
  }
}

// A name that holds a text holds each part of it: a longer substring lets
// through only names the shorter one does. Wildcards are not compared.
bool NamePattern::within(const NamePattern& wider) const {
  return !wild && !wider.wild && substring.contains(wider.substring);
}

bool NamePattern::matches(const QString& name, QStringView folded) const {
  if (wild) {
    return wildcards.match(name).hasMatch();
  }
  return substring.isEmpty() || matcher.indexIn(folded) >= 0;
}

}  // namespace zu::preview
