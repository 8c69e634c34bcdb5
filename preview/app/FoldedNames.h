#pragma once

#include <QString>
#include <QStringView>
#include <vector>

namespace zu::preview {

class VariableListModel;

// The variables' names folded to one case once, end to end in one text: a
// search of them without regard to case is then a plain search of text read
// in order, rather than a fold of each name at each key typed, reached
// from the file's text anew.
class FoldedNames {
 public:
  explicit FoldedNames(const VariableListModel& variables);

  QStringView at(int row) const;

 private:
  QString text;
  // Where each row's name starts in the text, and past the last its end.
  std::vector<qsizetype> starts;
};

}  // namespace zu::preview
