#include "preview/changes/ChangeReport.h"

#include "preview/changes/RecordDifference.h"
#include "preview/text/ValueText.h"

namespace zu::preview {

namespace {

// The names quoted as the messages quote keys, so that no name (a line break,
// a quote or a colon in it) can make a line that reads as another change.
QString line(const PropertyChange& change) {
  return QStringLiteral("%1: %2 %3")
      .arg(ValueText::quoted(change.variable),
           change.ofProperty ? ValueText::quoted(change.subject) : change.subject,
           change.transition());
}

}  // namespace

QStringList ChangeReport::lines(const VariableRecord& stored, const VariableRecord& saved) {
  QStringList lines;
  for (const PropertyChange& change : RecordDifference::between(stored, saved)) {
    lines << line(change);
  }
  return lines;
}

void ChangeReport::print(const QStringList& lines, std::FILE* to) {
  for (const QString& line : lines) {
    std::fprintf(to, "%s\n", line.toUtf8().constData());
  }
}

}  // namespace zu::preview
