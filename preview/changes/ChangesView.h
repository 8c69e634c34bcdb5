#pragma once

#include <QTreeWidget>
#include <vector>

#include "preview/changes/PropertyChange.h"

namespace zu::preview {

// The "Changes" view: what OK would write, one row per change (variable,
// property, stored value, value to be written), the user's changes apart from
// those the page makes on its own at load.
class ChangesView : public QTreeWidget {
  Q_OBJECT

 public:
  explicit ChangesView(QWidget* parent = nullptr);

  // The rows of one variable (its place in the dialog's list) replaced with
  // these; the rows stay in the list's order of variables.
  void showVariableChanges(int variable, const std::vector<PropertyChange>& changes);
  // No rows at all, as after a save.
  void removeAllChanges();
  // The section of the user's changes, and of the page's own.
  QTreeWidgetItem* userSection() const { return topLevelItem(0); }
  QTreeWidgetItem* pageSection() const { return topLevelItem(1); }

 private:
  void replaceRows(QTreeWidgetItem* section, int variable,
                   const std::vector<PropertyChange>& changes, bool byPage);
  void showTitles();
  // The first row of the section whose variable is not before this one.
  static int firstRowOf(const QTreeWidgetItem* section, int variable);
};

}  // namespace zu::preview
