#include "preview/changes/ChangesView.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>

namespace zu::preview {

namespace {

enum Column { kVariable, kProperty, kStored, kWritten };

// Where a row keeps the place of its variable in the dialog's list.
constexpr int kVariableRole = Qt::UserRole;

QString shown(const std::optional<QString>& value, const QString& absent) {
  return value.value_or(absent);
}

int rowVariable(const QTreeWidgetItem* row) { return row->data(kVariable, kVariableRole).toInt(); }

}  // namespace

ChangesView::ChangesView(QWidget* parent) : QTreeWidget(parent) {
  setObjectName(QStringLiteral("changes"));
  setHeaderLabels({tr("Variable"), tr("Property"), tr("Stored"), tr("To be written")});
  setRootIsDecorated(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // Columns fit the rows in sight, not every row: with thousands of changes
  // each one shown would otherwise measure them all again.
  header()->setResizeContentsPrecision(0);
  // One row's height for all: a change then lays out no other row.
  setUniformRowHeights(true);
  addTopLevelItem(new QTreeWidgetItem());
  addTopLevelItem(new QTreeWidgetItem());
  showTitles();
  connect(this, &QTreeWidget::itemClicked, this, &ChangesView::chooseEditor);
  connect(this, &QTreeWidget::itemActivated, this, &ChangesView::chooseEditor);
}

void ChangesView::chooseEditor(QTreeWidgetItem* row) {
  const auto found = rowChanges.find(row);
  if (found != rowChanges.end()) {
    emit changeChosen(rowVariable(row), found->second);
  }
}

bool ChangesView::revertible(const QTreeWidgetItem* row) const {
  return row != nullptr && row->parent() == userSection() && rowChanges.count(row) != 0;
}

// The row goes with the change: the signal's change is a copy.
void ChangesView::revert(const QTreeWidgetItem* row) {
  if (revertible(row)) {
    const PropertyChange change = rowChanges.at(row);
    emit revertAsked(rowVariable(row), change);
  }
}

void ChangesView::contextMenuEvent(QContextMenuEvent* event) {
  // A click's menu comes by the viewport, in its terms; the menu key's by the view.
  QTreeWidgetItem* row =
      event->reason() == QContextMenuEvent::Keyboard ? currentItem() : itemAt(event->pos());
  QMenu menu(this);
  QAction* revertChange = menu.addAction(tr("&Revert this change"));
  revertChange->setShortcut(QKeySequence::Delete);
  revertChange->setEnabled(revertible(row));
  if (revertible(row)) {
    // What the row tells, taken now: the rows may change while the menu is open.
    connect(revertChange, &QAction::triggered, this,
            [this, variable = rowVariable(row), change = rowChanges.at(row)] {
              emit revertAsked(variable, change);
            });
  }
  // From the menu key, the menu opens at its row rather than the view's middle.
  const bool byKey = event->reason() == QContextMenuEvent::Keyboard && row != nullptr;
  menu.exec(byKey ? viewport()->mapToGlobal(visualItemRect(row).center()) : event->globalPos());
}

void ChangesView::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Delete) && revertible(currentItem())) {
    revert(currentItem());
    return;
  }
  QTreeWidget::keyPressEvent(event);
}

void ChangesView::showVariableChanges(int variable, const std::vector<PropertyChange>& changes) {
  replaceRows(userSection(), variable, changes, false);
  replaceRows(pageSection(), variable, changes, true);
  showTitles();
}

void ChangesView::removeAllChanges() {
  for (QTreeWidgetItem* section : {userSection(), pageSection()}) {
    qDeleteAll(section->takeChildren());
  }
  rowChanges.clear();
  showTitles();
}

// The rows are in the order of their variables, so a binary search finds
// them: a section's children have no iterator to hand to std::lower_bound.
int ChangesView::firstRowOf(const QTreeWidgetItem* section, int variable) {
  int first = 0;
  int count = section->childCount();
  while (count > 0) {
    const int half = count / 2;
    if (rowVariable(section->child(first + half)) < variable) {
      first += half + 1;
      count -= half + 1;
    } else {
      count = half;
    }
  }
  return first;
}

// Only the one variable's rows are touched, so that a change costs the same
// however many variables have changes pending.
void ChangesView::replaceRows(QTreeWidgetItem* section, int variable,
                              const std::vector<PropertyChange>& changes, bool byPage) {
  int place = firstRowOf(section, variable);
  while (place < section->childCount() && rowVariable(section->child(place)) == variable) {
    QTreeWidgetItem* row = section->takeChild(place);
    rowChanges.erase(row);
    delete row;
  }
  for (const PropertyChange& change : changes) {
    if (change.byPage != byPage) {
      continue;
    }
    auto* row = new QTreeWidgetItem();
    row->setData(kVariable, kVariableRole, variable);
    row->setText(kVariable, change.variable);
    const QString stored = shown(change.before, tr("(added)"));
    const QString written = shown(change.after, tr("(removed)"));
    row->setText(kProperty, change.subject);
    row->setText(kStored, stored);
    row->setText(kWritten, written);
    // Told in the editor's terms still where the editor went with its page.
    if (!change.caption.isEmpty()) {
      const QString raw = tr("%1: %2 → %3").arg(change.subject, stored, written);
      row->setText(kProperty, change.caption);
      row->setText(kStored, change.shownBefore);
      row->setText(kWritten, change.shownAfter);
      for (int column = kProperty; column <= kWritten; ++column) {
        row->setToolTip(column, raw);
      }
    }
    rowChanges.emplace(row, change);
    section->insertChild(place++, row);
  }
}

void ChangesView::showTitles() {
  const auto title = [](QTreeWidgetItem* section, const QString& text) {
    section->setText(kVariable, QStringLiteral("%1 (%2)").arg(text).arg(section->childCount()));
    section->setFirstColumnSpanned(true);
    section->setExpanded(true);
  };
  title(userSection(), tr("Your changes"));
  title(pageSection(), tr("Made by the page on its own at load"));
}

}  // namespace zu::preview
