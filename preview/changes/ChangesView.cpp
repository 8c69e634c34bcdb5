#include "preview/changes/ChangesView.h"

#include <QHeaderView>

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
  setSelectionMode(QAbstractItemView::NoSelection);
  header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // Columns fit the rows in sight, not every row: with thousands of changes
  // each one shown would otherwise measure them all again.
  header()->setResizeContentsPrecision(0);
  addTopLevelItem(new QTreeWidgetItem());
  addTopLevelItem(new QTreeWidgetItem());
  showTitles();
  connect(this, &QTreeWidget::itemClicked, this, &ChangesView::chooseEditor);
  connect(this, &QTreeWidget::itemActivated, this, &ChangesView::chooseEditor);
}

void ChangesView::chooseEditor(QTreeWidgetItem* row) {
  const auto found = editors.find(row);
  if (found != editors.end() && found->second) {
    emit editorChosen(rowVariable(row), found->second);
  }
}

void ChangesView::showVariableChanges(int variable, const std::vector<PropertyChange>& changes) {
  replaceRows(userSection(), variable, changes, false);
  replaceRows(pageSection(), variable, changes, true);
  showTitles();
}

// Only the one variable's rows are touched, so that a change costs the same
// however many variables have changes pending.
void ChangesView::replaceRows(QTreeWidgetItem* section, int variable,
                              const std::vector<PropertyChange>& changes, bool byPage) {
  int place = 0;
  while (place < section->childCount() && rowVariable(section->child(place)) < variable) {
    ++place;
  }
  while (place < section->childCount() && rowVariable(section->child(place)) == variable) {
    QTreeWidgetItem* row = section->takeChild(place);
    editors.erase(row);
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
    if (change.editor && !change.caption.isEmpty()) {
      const QString raw = tr("%1: %2 → %3").arg(change.subject, stored, written);
      row->setText(kProperty, change.caption);
      row->setText(kStored, change.shownBefore);
      row->setText(kWritten, change.shownAfter);
      for (int column = kProperty; column <= kWritten; ++column) {
        row->setToolTip(column, raw);
      }
      editors[row] = change.editor;
    }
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
