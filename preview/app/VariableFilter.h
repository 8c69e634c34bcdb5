#pragma once

#include <QAbstractListModel>
#include <vector>

#include "preview/app/FoldedNames.h"
#include "preview/app/NamePattern.h"

namespace zu::preview {

class VariableListModel;

// The list of variables as the filter above it lets through: the names the
// typed NamePattern matches, and only the variables with changes pending
// while that is asked for. It keeps the list model's rows it shows, in order,
// and searches the names folded once (FoldedNames). A text that adds to the
// substring before it, or the toggle turned on, can only hide rows: then only
// the rows shown are looked at again. A change of the filter tells the view
// of one new layout, rather than of each run of rows it hides or shows; a
// change of a mark tells of that row alone, listed or taken out of the list
// as the toggle asks. The list model's rows are the document's, fixed for
// its life.
class VariableFilter : public QAbstractListModel {
  Q_OBJECT

 public:
  explicit VariableFilter(VariableListModel& variables, QObject* parent = nullptr);

  // Without the calls to rowCount and columnCount of the base's check: the
  // list view asks for the index of every row each time it lays them out.
  QModelIndex index(int row, int column = 0,
                    const QModelIndex& parent = QModelIndex()) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  void setPattern(const QString& text);
  void setPendingOnly(bool only);

  // The row of the list model, and the other way; -1 where there is none.
  int variableAt(int row) const;
  int rowOf(int variable) const;

 private:
  bool accepts(int variable) const;
  // The rows shown made again: from those shown now where the change can
  // only hide rows, else from every variable.
  void refilter(bool narrowing);
  void show(std::vector<int> rows);
  void followMarks(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                   const QVector<int>& roles);
  void followMark(int variable, const QVector<int>& roles);

  VariableListModel& variables;
  const FoldedNames folded;
  NamePattern pattern;
  bool onlyPending = false;
  // The list model's rows shown, in its order.
  std::vector<int> shown;
};

}  // namespace zu::preview
