#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <map>
#include <string>
#include <vector>

#include "preview/changes/PropertyChange.h"
#include "preview/text/VariableRecord.h"

namespace zu::preview {

// Which of a page's editors writes which property, learnt from the scratch
// saves without knowing the page's classes: when the user changed one editor
// and the next scratch save writes some properties differently, those are
// that editor's. With it a change can be told in the page's terms: the
// editor's caption (its label's text, or its own), and the values as the
// editor shows them, at load and now.
class EditorMap {
 public:
  explicit EditorMap(QWidget* page) : page(page) {}

  // What every editor of the page shows now, the values as stored.
  void takeShownAtLoad();
  // The properties that differ between two saves, made before and after the
  // user changed the editors touched, belong to the editor when it is one.
  void learn(const std::vector<QPointer<QWidget>>& touched, const VariableRecord& before,
             const VariableRecord& after);
  QWidget* editorOf(const std::string& property) const;
  // Each change of a property whose editor is known told in its terms, and
  // the changes in the page's order: its editors top to bottom, then the rest.
  void describe(std::vector<PropertyChange>& changes) const;

  static QString captionOf(QWidget* editor);
  static QString shownBy(QWidget* editor);

 private:
  QPointer<QWidget> page;
  std::map<std::string, QPointer<QWidget>> editors;
  std::map<QWidget*, QString> shownAtLoad;
};

}  // namespace zu::preview
