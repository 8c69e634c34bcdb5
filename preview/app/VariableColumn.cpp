/*
 * Lists the session's variables beside a name filter and two checkboxes, and keeps the list's
 * selection on the variable being shown. Rows reach the view through the model and then the
 * filter, so a row number in the view is not a variable index: a click is translated by
 * variableAt, and rowOf translates back. A click only emits variableChosen; the remembered index
 * changes in showVariable alone. Whatever may move rows runs with listChanging set, which mutes
 * that signal, and then selects the shown variable again.
 */
#include "preview/app/VariableColumn.h"

#include <QCheckBox>
#include <QKeySequence>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QVBoxLayout>

#include "preview/app/FilterField.h"
#include "preview/app/VariableFilter.h"
#include "preview/app/VariableListModel.h"
#include "preview/app/VariableListView.h"
#include "preview/session/VariablesSession.h"

namespace zu::preview {

namespace {

// The name of the most characters, which the list makes room for.
QString longestName(const VariableList& variables) {
  // Length counts QChar units, not pixels. Among equally long names the first is kept, and an
  // empty list gives an empty string.
  QString longest;
  for (int index = 0; index < variables.count(); ++index) {
    const QString name = variables.name(index);
    if (name.size() > longest.size()) {
      longest = name;
    }
  }
  return longest;
}

}  // namespace

VariableColumn::VariableColumn(VariablesSession& session, QWidget* parent) : QWidget(parent) {
  rows = new VariableListModel(session, this);
  session.watchPending([this](int index) { markChanged(index); });
  filter = new VariableFilter(*rows, this);
  auto* view = new VariableListView();
  view->setLongestName(longestName(session));
  list = view;
  list->setObjectName(QStringLiteral("variables"));
  list->setAccessibleName(tr("Variables"));
  // Must come before the connection to selectionModel() below, since setModel gives the view a new
  // selection model.
  list->setModel(filter);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  pendingOnlyBox = new QCheckBox(tr("Only with changes"));
  pendingOnlyBox->setObjectName(QStringLiteral("pendingOnly"));
  // How the page on show is marked, beside how the list is.
  markDefaultsBox = new QCheckBox(tr("&Mark non-default settings"));
  markDefaultsBox->setObjectName(QStringLiteral("markDefaults"));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The layout makes the parentless widgets children of this column, which then owns them.
  layout->addWidget(buildFilter());
  layout->addWidget(pendingOnlyBox);
  layout->addWidget(markDefaultsBox);
  layout->addWidget(list, 1);

  connect(list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& row) {
            if (!listChanging && row.isValid()) {
              emit variableChosen(filter->variableAt(row.row()));
            }
          });
  connect(pendingOnlyBox, &QCheckBox::toggled, this, &VariableColumn::showPendingOnly);
  connect(markDefaultsBox, &QCheckBox::toggled, this, &VariableColumn::marksDefaultsToggled);
}

QWidget* VariableColumn::buildFilter() {
  filterField = new FilterField();
  filterField->setObjectName(QStringLiteral("variableFilter"));
  filterField->setPlaceholderText(tr("Filter (* and ? as wildcards)"));
  filterField->setClearButtonEnabled(true);
  filterField->setAccessibleName(tr("Filter the variables"));
  connect(filterField, &QLineEdit::textChanged, this, &VariableColumn::filterBy);
  // A shortcut's default context is the window, so the key works wherever the focus is in the
  // dialog.
  auto* find = new QShortcut(QKeySequence::Find, this);
  connect(find, &QShortcut::activated, this, [this] {
    filterField->setFocus(Qt::ShortcutFocusReason);
    filterField->selectAll();
  });
  return filterField;
}

void VariableColumn::showVariable(int index) {
  // Set before selecting, and kept even if the filter hides the variable, so that it is selected
  // again once its row returns.
  shown = index;
  selectShownVariable();
}

bool VariableColumn::marksDefaults() const { return markDefaultsBox->isChecked(); }

void VariableColumn::placeInTabOrder(QWidget* next) {
  // Each call places its second widget after its first, so the chain is built from front to back.
  QWidget::setTabOrder(filterField, pendingOnlyBox);
  QWidget::setTabOrder(pendingOnlyBox, markDefaultsBox);
  QWidget::setTabOrder(markDefaultsBox, list);
  QWidget::setTabOrder(list, next);
}

QWidget* VariableColumn::firstInTabOrder() const { return filterField; }

void VariableColumn::filterBy(const QString& text) {
  {
    const QScopedValueRollback<bool> quiet(listChanging, true);
    filter->setPattern(text);
  }
  selectShownVariable();
}

void VariableColumn::showPendingOnly(bool only) {
  {
    const QScopedValueRollback<bool> quiet(listChanging, true);
    filter->setPendingOnly(only);
  }
  selectShownVariable();
}

// A mark that lists or unlists its row while only changes are listed moves
// the selection: the variable on show is selected again.
void VariableColumn::markChanged(int index) {
  {
    const QScopedValueRollback<bool> quiet(listChanging, true);
    rows->markChanged(index);
  }
  selectShownVariable();
}

void VariableColumn::selectShownVariable() {
  const int row = shown >= 0 ? filter->rowOf(shown) : -1;
  QItemSelectionModel* selection = list->selectionModel();
  {
    const QScopedValueRollback<bool> quiet(listChanging, true);
    if (row < 0) {
      // Hidden or none shown: with no current row left, a click on any row counts as a change and
      // is reported.
      selection->clear();
    } else if (selection->currentIndex().row() != row || !selection->hasSelection()) {
      selection->setCurrentIndex(filter->index(row, 0), QItemSelectionModel::ClearAndSelect);
    }
  }
  if (row >= 0) {
    // Done even when the selection stayed, as filtering may have moved the row out of view.
    list->scrollTo(filter->index(row, 0));
  }
}

}  // namespace zu::preview
