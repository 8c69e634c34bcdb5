#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "preview/changes/LearntEditors.h"
#include "preview/changes/PropertyChange.h"
#include "preview/text/VariableRecord.h"

namespace zu::preview {

// Which of a page's editors writes which property, learnt from the scratch
// saves without knowing the page's classes: when the user changed one editor
// and the next scratch save writes some properties differently, those are
// that editor's. With it a change can be told in the page's terms: the
// editor's caption (its label's text, or its own), and the values as the
// editor shows them, at load and now. What earlier pages of the data type
// taught (LearntEditors) tells the editors the user has not touched yet.
class EditorMap {
 public:
  explicit EditorMap(QWidget* page) : page(page) {}

  // Learns into, and asks, what the pages of each data type taught so far.
  void share(LearntEditors& lessons) { learnt = &lessons; }
  // What every editor of the page shows now, the values as stored.
  void takeShownAtLoad();
  // For a page made again from what an earlier one wrote, whose editors show
  // at load the values written: the stored values as the earlier page told
  // them, each for as long as the value stored is still the one it told.
  void recall(const std::vector<PropertyChange>& earlier);
  // The properties that differ between two saves, made before and after the
  // user changed the editors touched, belong to the editor when it is one.
  void learn(const std::vector<QPointer<QWidget>>& touched, const VariableRecord& before,
             const VariableRecord& after);
  // Learnt on this page, else on an earlier one of the data type.
  QWidget* editorOf(const std::string& property, const QString& dataType = QString()) const;
  // Each change of a property whose editor is known told in its terms, and
  // the changes in the page's order: its editors top to bottom, then the rest.
  void describe(std::vector<PropertyChange>& changes, const QString& dataType = QString()) const;

  static QString captionOf(QWidget* editor);
  static QString shownBy(QWidget* editor);

 private:
  struct Told {
    std::optional<QString> stored;
    QString shown;
  };
  QString shownStored(const PropertyChange& change, QWidget* editor) const;

  QPointer<QWidget> page;
  LearntEditors* learnt = nullptr;
  std::map<std::string, QPointer<QWidget>> editors;
  std::map<QWidget*, QString> shownAtLoad;
  std::map<QString, Told> recalled;
};

}  // namespace zu::preview
