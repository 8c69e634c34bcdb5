#pragma once

#include <QStringList>
#include <cstdio>

#include "preview/text/VariableRecord.h"

namespace zu::preview {

// The headless account of a save: every change that writing one variable as
// saved over it as stored makes, one line each, the variable's and the
// property's names quoted as JSON quotes them ("Tank.Level":
// "Logging:Deadband" 0.7 -> 0.7000000000000001).
class ChangeReport {
 public:
  static QStringList lines(const VariableRecord& stored, const VariableRecord& saved);
  // The lines, in UTF-8, one each, to standard error unless told otherwise.
  static void print(const QStringList& lines, std::FILE* to = stderr);
};

}  // namespace zu::preview
