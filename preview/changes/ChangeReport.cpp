#include "preview/changes/ChangeReport.h"

#include "preview/changes/RecordDifference.h"

namespace zu::preview {

QStringList ChangeReport::lines(const VariableRecord& stored, const VariableRecord& saved) {
  QStringList lines;
  for (const PropertyChange& change : RecordDifference::between(stored, saved)) {
    lines << change.line();
  }
  return lines;
}

void ChangeReport::print(const VariableRecord& stored, const VariableRecord& saved, std::FILE* to) {
  for (const QString& line : lines(stored, saved)) {
    std::fprintf(to, "%s\n", line.toUtf8().constData());
  }
}

}  // namespace zu::preview
