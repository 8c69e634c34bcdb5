#include "preview/app/NamePattern.h"

namespace zu::preview {

namespace {

// A place in a text: int in Qt 5, qsizetype in Qt 6.
using Index = decltype(QString().size());

bool hasWildcards(const QString& text) {
  return text.contains(QLatin1Char('*')) || text.contains(QLatin1Char('?')) ||
         text.contains(QLatin1Char('['));
}

// Where the set of characters opened at `open` closes; -1 where it does not.
// A ] first in the set (after its ! or ^) is one of its characters.
Index setEnd(const QString& text, Index open) {
  Index at = open + 1;
  if (at < text.size() && (text[at] == QLatin1Char('!') || text[at] == QLatin1Char('^'))) {
    ++at;
  }
  if (at < text.size() && text[at] == QLatin1Char(']')) {
    ++at;
  }
  return text.indexOf(QLatin1Char(']'), at);
}

// The set [...] of the text from `open` to `end`: ! or ^ first negates it,
// every other character stands for itself or, with -, for a range.
QString setExpression(const QString& text, Index open, Index end) {
  QString set(QLatin1Char('['));
  Index at = open + 1;
  if (text[at] == QLatin1Char('!') || text[at] == QLatin1Char('^')) {
    set += QLatin1Char('^');
    ++at;
  }
  for (; at < end; ++at) {
    const QChar c = text[at];
    if (c == QLatin1Char('\\') || c == QLatin1Char('[') || c == QLatin1Char(']') ||
        c == QLatin1Char('^')) {
      set += QLatin1Char('\\');
    }
    set += c;
  }
  return set + QLatin1Char(']');
}

// The wildcards over the whole name as a regular expression. Unlike Qt's
// conversion, which takes the text for a file path, * and ? match a / as
// well: a tag's name is no path, its separators are characters like others.
QString nameExpression(const QString& text) {
  QString expression;
  for (Index at = 0; at < text.size(); ++at) {
    const QChar c = text[at];
    const Index end = c == QLatin1Char('[') ? setEnd(text, at) : -1;
    if (c == QLatin1Char('*')) {
      expression += QStringLiteral(".*");
    } else if (c == QLatin1Char('?')) {
      expression += QLatin1Char('.');
    } else if (end > 0) {
      expression += setExpression(text, at, end);
      at = end;
    } else {
      expression += QRegularExpression::escape(QString(c));
    }
  }
  return QRegularExpression::anchoredPattern(expression);
}

}  // namespace

NamePattern::NamePattern(const QString& text) : wild(hasWildcards(text)) {
  if (wild) {
    wildcards = QRegularExpression(
        nameExpression(text),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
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

// Wildcards ignore case, so that they match the folded name as the name.
bool NamePattern::matches(QStringView folded) const {
  if (wild) {
#if QT_VERSION_MAJOR >= 6
    return wildcards.match(folded).hasMatch();
#else
    return wildcards.match(folded.toString()).hasMatch();
#endif
  }
  return substring.isEmpty() || matcher.indexIn(folded) >= 0;
}

}  // namespace zu::preview
