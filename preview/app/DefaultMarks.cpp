#include "preview/app/DefaultMarks.h"

#include <QLabel>
#include <QMetaProperty>
#include <algorithm>

#include "preview/changes/EditorMap.h"

namespace zu::preview {

namespace {

bool isEditor(const QWidget* widget) {
  return widget->metaObject()->userProperty().isValid() &&
         (widget->focusPolicy() & Qt::TabFocus) != 0;
}

// The page's editors in their order, each the outermost: a spin box's own
// line edit goes with the spin box.
std::vector<QWidget*> editorsOf(QWidget* page) {
  std::vector<QWidget*> editors;
  for (QWidget* widget : page->findChildren<QWidget*>()) {
    bool inner = false;
    for (QWidget* up = widget->parentWidget(); up != nullptr && up != page;
         up = up->parentWidget()) {
      inner = inner || isEditor(up);
    }
    if (isEditor(widget) && !inner) {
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

bool samePairs(const std::vector<QWidget*>& shown, const std::vector<QWidget*>& defaults) {
  return shown.size() == defaults.size() &&
         std::equal(shown.begin(), shown.end(), defaults.begin(), [](QWidget* one, QWidget* other) {
           return one->metaObject() == other->metaObject();
         });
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
  const std::vector<QWidget*> editors = editorsOf(shown->container());
  const std::vector<QWidget*> standard = editorsOf(defaults->container());
  if (!samePairs(editors, standard)) {
    return;
  }
  for (std::size_t index = 0; index < editors.size(); ++index) {
    if (EditorMap::shownBy(editors[index]) != EditorMap::shownBy(standard[index])) {
      mark(editors[index]);
    }
  }
}

void DefaultMarks::makeDefaults(PageSlot& shown) {
  defaults.reset();
  const PreviewPropertySet& set = shown.propertySet();
  defaultsSet =
      std::make_unique<PreviewPropertySet>(set.typeHandle(), set.groups(), PropertyValues());
  defaults = std::make_unique<PageSlot>(services.module, services.catalog, services.environment,
                                        services.help, *defaultsSet);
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
