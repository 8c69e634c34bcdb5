/*
 * Serves an ascending vector of the list model's row numbers as a flat model of its own. Both
 * setters end in refilter(), which builds the rows anew and passes them to show() if they differ.
 * A changed mark comes in through the list model's dataChanged instead and adds or removes at most
 * one entry for its variable. Both paths decide with accepts(), and the binary searches need the
 * vector kept ascending by whatever changes it.
 */
#include "preview/app/VariableFilter.h"

#include <algorithm>
#include <numeric>

#include "preview/app/VariableListModel.h"

namespace zu::preview {

VariableFilter::VariableFilter(VariableListModel& variables, QObject* parent)
    : QAbstractListModel(parent),
      variables(variables),
      folded(variables),
      shown(static_cast<std::size_t>(variables.rowCount())) {
  std::iota(shown.begin(), shown.end(), 0);
  connect(&variables, &QAbstractItemModel::dataChanged, this, &VariableFilter::followMarks);
}

QModelIndex VariableFilter::index(int row, int column, const QModelIndex& parent) const {
  const bool inside = row >= 0 && row < rowCount() && column == 0 && !parent.isValid();
  return inside ? createIndex(row, column) : QModelIndex();
}

int VariableFilter::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(shown.size());
}

QVariant VariableFilter::data(const QModelIndex& index, int role) const {
  const int variable = index.isValid() ? variableAt(index.row()) : -1;
  return variable < 0 ? QVariant() : variables.data(variables.index(variable), role);
}

void VariableFilter::setPattern(const QString& text) {
  NamePattern next(text);
  // Asked against the pattern still in force, so it has to come before the move.
  const bool narrowing = next.within(pattern);
  pattern = std::move(next);
  refilter(narrowing);
}

void VariableFilter::setPendingOnly(bool only) {
  // Only going from on to off can bring rows back; off to off changes nothing, so the rows shown
  // are enough there too.
  const bool narrowing = only || !onlyPending;
  onlyPending = only;
  refilter(narrowing);
}

int VariableFilter::variableAt(int row) const {
  return row >= 0 && row < rowCount() ? shown[static_cast<std::size_t>(row)] : -1;
}

int VariableFilter::rowOf(int variable) const {
  // With shown as {2, 5, 9}, variable 5 gives row 1, while 6 stops at the 9, which is not equal,
  // and gives -1.
  const auto found = std::lower_bound(shown.begin(), shown.end(), variable);
  return found != shown.end() && *found == variable ? static_cast<int>(found - shown.begin()) : -1;
}

bool VariableFilter::accepts(int variable) const {
  // The mark is asked first, so with the toggle on no name is matched for a variable without
  // changes pending.
  return (!onlyPending || variables.isPending(variable)) && pattern.matches(folded.at(variable));
}

void VariableFilter::refilter(bool narrowing) {
  std::vector<int> rows;
  if (narrowing) {
    std::copy_if(shown.begin(), shown.end(), std::back_inserter(rows),
                 [this](int variable) { return accepts(variable); });
  } else {
    for (int variable = 0, count = variables.rowCount(); variable < count; ++variable) {
      if (accepts(variable)) {
        rows.push_back(variable);
      }
    }
  }
  if (rows != shown) {
    show(std::move(rows));
  }
}

// One layout change: the selection and the current row, which the view keeps
// as persistent indexes, follow their variables to their new rows, or end
// where the variables are no longer listed.
void VariableFilter::show(std::vector<int> rows) {
  // Goes out before the persistent indexes are read, since a view may make more of them in answer
  // to it.
  emit layoutAboutToBeChanged();
  const QModelIndexList before = persistentIndexList();
  std::vector<int> kept;
  kept.reserve(static_cast<std::size_t>(before.size()));
  for (const QModelIndex& index : before) {
    // The variable has to be looked up while shown still holds the old rows.
    kept.push_back(variableAt(index.row()));
  }
  shown = std::move(rows);
  QModelIndexList after;
  after.reserve(before.size());
  for (const int variable : kept) {
    // Going from {0, 1, 2, 3} to {1, 3}, an index on row 3 moves to row 1, and one on row 2
    // becomes invalid.
    const int row = rowOf(variable);
    after.push_back(row < 0 ? QModelIndex() : index(row));
  }
  changePersistentIndexList(before, after);
  emit layoutChanged();
}

void VariableFilter::followMarks(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                 const QVector<int>& roles) {
  // The rows told of are the list model's, so they are variables here and not rows of this model.
  for (int variable = topLeft.row(); variable <= bottomRight.row(); ++variable) {
    followMark(variable, roles);
  }
}

void VariableFilter::followMark(int variable, const QVector<int>& roles) {
  const auto place = std::lower_bound(shown.begin(), shown.end(), variable);
  // Also the place for a variable not listed yet: 6 into {2, 5, 9} goes in at row 2, and one past
  // the last goes in at the end.
  const int row = static_cast<int>(place - shown.begin());
  const bool listed = place != shown.end() && *place == variable;
  const bool wanted = accepts(variable);
  if (listed && wanted) {
    emit dataChanged(index(row), index(row), roles);
  } else if (listed) {
    beginRemoveRows(QModelIndex(), row, row);
    shown.erase(place);
    endRemoveRows();
  } else if (wanted) {
    beginInsertRows(QModelIndex(), row, row);
    shown.insert(place, variable);
    endInsertRows();
  }
}

}  // namespace zu::preview
