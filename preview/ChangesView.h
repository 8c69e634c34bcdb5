#pragma once

#include <QTreeWidget>
#include <vector>

#include "preview/PropertyChange.h"

namespace zu::preview {

// The "Changes" view: what OK would write, one row per change (variable,
// property, stored value, value to be written), the user's changes apart from
// those the page makes on its own at load.
class ChangesView : public QTreeWidget {
  Q_OBJECT

 public:
  explicit ChangesView(QWidget* parent = nullptr);

  void showChanges(const std::vector<PropertyChange>& changes);
  // The section of the user's changes, and of the page's own.
  QTreeWidgetItem* userSection() const { return topLevelItem(0); }
  QTreeWidgetItem* pageSection() const { return topLevelItem(1); }

 private:
  void fill(QTreeWidgetItem* section, const QString& title,
            const std::vector<PropertyChange>& changes, bool byPage);
};

}  // namespace zu::preview
