/*
 * Remembers an editor as its widget class, its caption and its place among the visible widgets
 * alike in both, then searches a later page for it. learn() counts the place while walking the
 * page's children and find() repeats that walk, so both must count by the same test. No widget
 * pointer is kept, so a lesson outlives its page.
 */
#include "preview/changes/LearntEditors.h"

#include <QMetaObject>

#include "preview/changes/EditorMap.h"

namespace zu::preview {

bool LearntEditors::alike(QWidget* widget, const QByteArray& className, const QString& caption) {
  return className == widget->metaObject()->className() && EditorMap::captionOf(widget) == caption;
}

void LearntEditors::learn(const QString& dataType, const std::string& property, QWidget* page,
                          QWidget* editor) {
  Editor learnt{editor->metaObject()->className(), EditorMap::captionOf(editor), 0};
  // A hidden pane's editors are not counted: a page may hold a pane for each
  // data type and show only the variable's.
  for (QWidget* widget : page->findChildren<QWidget*>()) {
    if (widget == editor) {
      // Replaces an earlier lesson for the property; an editor not among the page's children is
      // never stored.
      known[dataType][property] = learnt;
      return;
    }
    if (widget->isVisibleTo(page) && alike(widget, learnt.className, learnt.caption)) {
      ++learnt.place;
    }
  }
}

QWidget* LearntEditors::find(const QString& dataType, const std::string& property,
                             QWidget* page) const {
  const auto type = known.find(dataType);
  if (type == known.end() || page == nullptr) {
    return nullptr;
  }
  const auto found = type->second.find(property);
  if (found == type->second.end()) {
    return nullptr;
  }
  const Editor& editor = found->second;
  int place = 0;
  for (QWidget* widget : page->findChildren<QWidget*>()) {
    // The count moves only on visible, alike widgets: for place 1 the first match compares 0, the
    // second returns.
    if (widget->isVisibleTo(page) && alike(widget, editor.className, editor.caption) &&
        place++ == editor.place) {
      return widget;
    }
  }
  return nullptr;
}

}  // namespace zu::preview
