#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringMatcher>
#include <QStringView>

namespace zu::preview {

// What the text typed into the filter asks of a variable's name: that it hold
// the text, or, once the text has a *, ? or [, that it match the text whole
// ("Tank.*"), a * standing for any characters, a / among them, since a tag's
// name is no path; either without regard to case.
class NamePattern {
 public:
  explicit NamePattern(const QString& text = QString());

  // Whether every name this lets through, the wider pattern lets through too:
  // the names listed for that one then need only be looked at again.
  bool within(const NamePattern& wider) const;
  // The name folded as FoldedNames holds it.
  bool matches(QStringView folded) const;

 private:
  // Folded, so that it is sought as it is in the folded names.
  QString substring;
  QStringMatcher matcher;
  QRegularExpression wildcards;
  bool wild = false;
};

}  // namespace zu::preview
