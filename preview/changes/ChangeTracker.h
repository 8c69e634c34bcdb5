#pragma once

#include <QObject>
#include <memory>
#include <vector>

#include "preview/changes/EditorMap.h"
#include "preview/changes/EditorMarks.h"
#include "preview/changes/PropertyChange.h"
#include "preview/changes/WidgetEditWatcher.h"
#include "preview/module/PageSlot.h"
#include "preview/text/DataTypeTable.h"
#include "preview/text/VariableRecord.h"

namespace zu::preview {

// What saving one variable's page would write, known at every moment without
// asking the page anything new: when the user may have changed something in
// the page's widgets, the page is saved into a scratch copy of the variable's
// property set (never into the real one), and the copy is compared with the
// variable as stored.
class ChangeTracker : public QObject {
  Q_OBJECT

 public:
  ChangeTracker(PageSlot& slot, const DataTypeTable& types, QString variableName);

  // Saves into a fresh scratch copy; what it writes is the page's own at load.
  void takeBaseline(bool enabled);
  // Saves into a fresh scratch copy: the page's widgets as they are now.
  void update(bool enabled);
  // As takeBaseline, for a page made again from what a save of the
  // variable's earlier page wrote: what that one wrote at load stays the
  // baseline, so that its own changes are still told from the user's.
  void resume(const VariableRecord& baseline, bool enabled);
  // What a save right after load wrote.
  const VariableRecord& baseline() const { return atLoad; }
  // Which editor writes which property: learnt into these lessons, shared by
  // the pages of every variable, and taken from them for the editors not yet
  // touched on this page.
  void shareLearnt(LearntEditors& lessons) { map.share(lessons); }
  // After resume: the changes as the earlier page told them, whose stored
  // values as its editors showed them this page cannot show.
  void recall(const std::vector<PropertyChange>& earlier) { map.recall(earlier); }
  // The page's editor that writes the property, where known; null otherwise.
  QWidget* editorOf(const QString& property) const;
  // Each of the page's pending changes against the variable as stored, in the
  // page's terms where the editor that writes it is known, in the page's order.
  std::vector<PropertyChange> changesFrom(const VariableRecord& stored) const;
  // Marks at the page's editors whose values these changes would write.
  void markEditors(const std::vector<PropertyChange>& changes) { marks.show(changes); }
  // What a save would write now, as of the last update.
  const VariableRecord& toBeWritten() const { return written; }

  // The page loaded again from the variable's set, as after opening it.
  void reload(bool enabled);
  // The page loaded from what a new page of its module, loaded from a set with
  // the variable's type and groups but no values, writes: so it shows exactly
  // the defaults a new page shows, wherever a load into a page that shows
  // something already would keep it.
  void loadDefaults(bool enabled);
  // A call of the host's own into the page; the widget changes it makes are not
  // edits, and the widgets it adds are followed from then on.
  template <typename Call>
  void quietly(Call&& call) {
    watcher.ignoring(std::forward<Call>(call));
    watcher.follow();
  }

  int scratchSaves() const { return saves; }

 signals:
  // The user may have changed something; update to know what.
  void edited();

 private:
  VariableRecord scratchSave(bool enabled);

  PageSlot& slot;
  const DataTypeTable& types;
  QString name;
  WidgetEditWatcher watcher;
  EditorMap map;
  EditorMarks marks;
  // Kept while the page may still hold it from its last load.
  std::unique_ptr<PreviewPropertySet> defaultsSet;
  VariableRecord atLoad;
  VariableRecord written;
  int saves = 0;
};

}  // namespace zu::preview
