/*
 * Shows a list of property changes as a tree of two fixed sections, split by the byPage flag of
 * each change. The constructor makes both sections. Each showChanges() call then refills them from
 * the whole list, so nothing of an earlier list remains.
 */
#include "preview/ChangesView.h"

#include <QHeaderView>

namespace zu::preview {

namespace {

enum Column { kVariable, kProperty, kStored, kWritten };

QString shown(const std::optional<QString>& value, const QString& absent) {
  return value.value_or(absent);
}

}  // namespace

ChangesView::ChangesView(QWidget* parent) : QTreeWidget(parent) {
  setObjectName(QStringLiteral("changes"));
  setHeaderLabels({tr("Variable"), tr("Property"), tr("Stored"), tr("To be written")});
  setRootIsDecorated(false);
  setSelectionMode(QAbstractItemView::NoSelection);
  header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // Both sections must exist before the first showChanges(), since userSection() and pageSection()
  // find them by position, 0 and 1.
  addTopLevelItem(new QTreeWidgetItem());
  addTopLevelItem(new QTreeWidgetItem());
  showChanges({});
}

void ChangesView::showChanges(const std::vector<PropertyChange>& changes) {
  fill(userSection(), tr("Your changes"), changes, false);
  fill(pageSection(), tr("Made by the page on its own at load"), changes, true);
}

void ChangesView::fill(QTreeWidgetItem* section, const QString& title,
                       const std::vector<PropertyChange>& changes, bool byPage) {
  // takeChildren() hands the old rows over to the caller, so they must be deleted here.
  qDeleteAll(section->takeChildren());
  for (const PropertyChange& change : changes) {
    if (change.byPage != byPage) {
      continue;
    }
    auto* row = new QTreeWidgetItem(section);
    row->setText(kVariable, change.variable);
    row->setText(kProperty, change.subject);
    row->setText(kStored, shown(change.before, tr("(added)")));
    row->setText(kWritten, shown(change.after, tr("(removed)")));
  }
  // Counted after the loop, when the section holds its new rows: three user changes give "Your
  // changes (3)".
  section->setText(kVariable, QStringLiteral("%1 (%2)").arg(title).arg(section->childCount()));
  section->setFirstColumnSpanned(true);
  section->setExpanded(true);
}

}  // namespace zu::preview
