#include "preview/app/VariableFilter.h"

#include "preview/app/VariableListModel.h"

namespace zu::preview {

namespace {

bool hasWildcards(const QString& text) {
  return text.contains(QLatin1Char('*')) || text.contains(QLatin1Char('?')) ||
         text.contains(QLatin1Char('['));
}

}  // namespace

VariableFilter::VariableFilter(VariableListModel& variables, QObject* parent)
    : QSortFilterProxyModel(parent), variables(variables) {
  setSourceModel(&variables);
}

void VariableFilter::setPattern(const QString& text) {
  if (hasWildcards(text)) {
    substring.clear();
    wildcards = QRegularExpression(QRegularExpression::wildcardToRegularExpression(text),
                                   QRegularExpression::CaseInsensitiveOption);
  } else {
    substring = text;
    wildcards = QRegularExpression();
  }
  invalidate();
}

void VariableFilter::setPendingOnly(bool only) {
  onlyPending = only;
  invalidate();
}

int VariableFilter::variableAt(int row) const {
  const QModelIndex source = mapToSource(index(row, 0));
  return source.isValid() ? source.row() : -1;
}

int VariableFilter::rowOf(int variable) const {
  const QModelIndex shown = mapFromSource(variables.index(variable));
  return shown.isValid() ? shown.row() : -1;
}

bool VariableFilter::filterAcceptsRow(int sourceRow, const QModelIndex& /*sourceParent*/) const {
  return (!onlyPending || variables.isPending(sourceRow)) && nameMatches(variables.name(sourceRow));
}

bool VariableFilter::nameMatches(const QString& name) const {
  if (!wildcards.pattern().isEmpty()) {
    return wildcards.match(name).hasMatch();
  }
  return substring.isEmpty() || name.contains(substring, Qt::CaseInsensitive);
}

}  // namespace zu::preview
