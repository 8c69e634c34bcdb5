#pragma once

#include <QRegularExpression>
#include <QSortFilterProxyModel>

namespace zu::preview {

class VariableListModel;

// The list of variables as the filter above it lets through: names holding
// the typed text, or matching it as a file dialog's wildcards do once it has
// a *, ? or [ (the whole name, "Tank.*"), either without regard to case; and
// only the variables with changes pending while that is asked for. The names
// are read from the list model itself rather than through its data, and a
// change of the filter tells the view of one new layout rather than of each
// run of rows it hides or shows, so that a filter over a million variables
// stays quick to type.
class VariableFilter : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  explicit VariableFilter(VariableListModel& variables, QObject* parent = nullptr);

  void setPattern(const QString& text);
  void setPendingOnly(bool only);
  bool pendingOnly() const { return onlyPending; }

  // The row of the list model, and the other way; -1 where there is none.
  int variableAt(int row) const;
  int rowOf(int variable) const;

 protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

 private:
  bool nameMatches(const QString& name) const;

  VariableListModel& variables;
  QString substring;
  QRegularExpression wildcards;
  bool onlyPending = false;
};

}  // namespace zu::preview
