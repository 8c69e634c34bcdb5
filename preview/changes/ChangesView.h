#pragma once

#include <QPointer>
#include <QTreeWidget>
#include <map>
#include <vector>

#include "preview/changes/PropertyChange.h"

namespace zu::preview {

// The "Changes" view: what OK would write, one row per change (variable,
// property, stored value, value to be written), the user's changes apart from
// those the page makes on its own at load. Where the editor that writes a
// property is known, its row tells the editor's caption and the values as the
// editor shows them, the property and the values as written in its tooltip,
// and a click on any row asks for its variable and editor. A change of the
// user's is taken back by its row's context menu, or Delete on the row.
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

 signals:
  // A row was clicked or activated: the variable's place in the list and its
  // change, whose editor is null where unknown or gone with a page no longer
  // on show.
  void changeChosen(int variable, const PropertyChange& change);
  // The user asked to take back this change of the variable's.
  void revertAsked(int variable, const PropertyChange& change);

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void replaceRows(QTreeWidgetItem* section, int variable,
                   const std::vector<PropertyChange>& changes, bool byPage);
  void showTitles();
  // The first row of the section whose variable is not before this one.
  static int firstRowOf(const QTreeWidgetItem* section, int variable);
  void chooseEditor(QTreeWidgetItem* row);
  // Only the user's changes: those the page makes on its own it makes again.
  bool revertible(const QTreeWidgetItem* row) const;
  void revert(const QTreeWidgetItem* row);

  std::map<const QTreeWidgetItem*, PropertyChange> rowChanges;
};

}  // namespace zu::preview
