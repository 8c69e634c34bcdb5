#include "preview/app/DefaultMarks.h"

#include <QLabel>
#include <QLayout>
#include <QMetaProperty>
#include <map>

#include "preview/changes/EditorMap.h"
#include "preview/services/CaptionBuddies.h"

namespace zu::preview {

namespace {

bool isEditor(const QWidget* widget) {
  return widget->metaObject()->userProperty().isValid() &&
         (widget->focusPolicy() & Qt::TabFocus) != 0;
}

bool holds(const QLayout* layout, const QWidget* widget) {
  if (layout == nullptr) {
    return false;
  }
  for (int index = 0; index < layout->count(); ++index) {
    QLayoutItem* item = layout->itemAt(index);
    if (item->widget() == widget || holds(item->layout(), widget)) {
      return true;
    }
  }
  return false;
}

// The page's editors in their order. A widget an editor places itself, out
// of its layout (a spin box's own line edit), is a part of that editor; one
// in a checkable group box's layout is an editor of its own.
std::vector<QWidget*> editorsOf(QWidget* page) {
  std::vector<QWidget*> editors;
  for (QWidget* widget : page->findChildren<QWidget*>()) {
    const QWidget* parent = widget->parentWidget();
    const bool part = parent != nullptr && isEditor(parent) && !holds(parent->layout(), widget);
    if (isEditor(widget) && !part) {
      editors.push_back(widget);
    }
  }
  return editors;
}

// The label an editor is the buddy of, or the editor itself, which shows its own text.
QWidget* captionOf(QWidget* editor) {
  if (QWidget* parent = editor->parentWidget()) {
    for (QLabel* label : parent->findChildren<QLabel*>()) {
      if (label->buddy() == editor) {
        return label;
      }
    }
  }
  return editor;
}

// What tells an editor from the others of its page, whatever order the page
// made its panes in: its class and its caption.
QString keyOf(QWidget* editor) {
  return QString::fromLatin1(editor->metaObject()->className()) + QLatin1Char('\n') +
         EditorMap::captionOf(editor);
}

// The editors of the page of defaults by their key, in their order.
std::map<QString, std::vector<QWidget*>> byKey(const std::vector<QWidget*>& editors) {
  std::map<QString, std::vector<QWidget*>> keyed;
  for (QWidget* editor : editors) {
    keyed[keyOf(editor)].push_back(editor);
  }
  return keyed;
}

}  // namespace

void DefaultMarks::show(PageSlot* shown, bool on) {
  clear();
  if (shown == nullptr || !on || shown->container() == nullptr) {
    defaults.reset();
    defaultsSet.reset();
    madeFor = nullptr;
    return;
  }
  if (!defaults || madeFor != shown->container() ||
      madeForType != shown->propertySet().typeHandle()) {
    makeDefaults(*shown);
  }
  // Each editor against the one of the same key and place among its namesakes.
  const std::map<QString, std::vector<QWidget*>> standard = byKey(editorsOf(defaults->container()));
  std::map<QString, std::size_t> seen;
  for (QWidget* editor : editorsOf(shown->container())) {
    if (!editor->isVisibleTo(shown->container())) {
      continue;  // the pane of another kind of type
    }
    const QString key = keyOf(editor);
    const std::size_t place = seen[key]++;
    const auto namesakes = standard.find(key);
    if (namesakes != standard.end() && place < namesakes->second.size() &&
        EditorMap::shownBy(editor) != EditorMap::shownBy(namesakes->second[place])) {
      mark(editor);
    }
  }
}

void DefaultMarks::makeDefaults(PageSlot& shown) {
  defaults.reset();
  const PreviewPropertySet& set = shown.propertySet();
  defaultsSet =
      std::make_unique<PreviewPropertySet>(set.typeHandle(), set.groups(), PropertyValues());
  defaults = std::make_unique<PageSlot>(services, *defaultsSet);
  CaptionBuddies::pair(defaults->container());
  madeFor = shown.container();
  madeForType = set.typeHandle();
}

// A group box's title is its caption: its widgets keep their own fonts,
// which would otherwise take the underline from it.
void DefaultMarks::mark(QWidget* editor) {
  QWidget* caption = captionOf(editor);
  setUnderline(caption, true);
  for (QWidget* child : caption->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    setUnderline(child, false);
  }
}

void DefaultMarks::setUnderline(QWidget* widget, bool underline) {
  changed.push_back({widget, widget->testAttribute(Qt::WA_SetFont), widget->font()});
  QFont font = widget->font();
  font.setUnderline(underline);
  widget->setFont(font);
}

// Back to the fonts as they were, the last changed first; a widget that had
// no font of its own takes its parent's again.
void DefaultMarks::clear() {
  for (auto before = changed.rbegin(); before != changed.rend(); ++before) {
    if (before->widget) {
      before->widget->setFont(before->ownFont ? before->font : QFont());
    }
  }
  changed.clear();
}

}  // namespace zu::preview
