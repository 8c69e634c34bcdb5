/*
 * Tints the editors that the user's changes belong to and restores them once those changes are
 * gone. show takes the complete list of changes, not an addition to the last one: marked editors
 * missing from it are restored first, then the rest are marked.
 */
#include "preview/changes/EditorMarks.h"

#include <QVariant>

namespace zu::preview {

namespace {

const char* const kMarkedProperty = "zu.preview.marked";

QColor blend(const QColor& base, const QColor& tint, double share) {
  return QColor::fromRgbF(base.redF() + (tint.redF() - base.redF()) * share,
                          base.greenF() + (tint.greenF() - base.greenF()) * share,
                          base.blueF() + (tint.blueF() - base.blueF()) * share);
}

}  // namespace

void EditorMarks::show(const std::vector<PropertyChange>& changes) {
  std::map<QWidget*, QString> due;
  for (const PropertyChange& change : changes) {
    if (change.editor && !change.byPage) {
      // An editor that writes several properties is entered once, with the text of its first
      // change.
      due.emplace(change.editor.data(), change.shownBefore);
    }
  }
  for (auto place = marked.begin(); place != marked.end();) {
    Before& before = place->second;
    if (before.editor && due.count(before.editor.data()) == 0) {
      before.editor->setPalette(before.palette);
      before.editor->setToolTip(before.toolTip);
      // Setting an invalid QVariant removes a dynamic property, so isMarked then reads false.
      before.editor->setProperty(kMarkedProperty, QVariant());
    }
    // Entries of destroyed editors go too: the key is a bare address, which a later widget could
    // be given.
    if (!before.editor || due.count(before.editor.data()) == 0) {
      place = marked.erase(place);
    } else {
      ++place;
    }
  }
  for (const auto& [editor, stored] : due) {
    if (marked.count(editor) == 0) {
      // The palette and tooltip are copied before mark replaces them, as there is no other record
      // of them.
      marked.emplace(editor, Before{editor, editor->palette(), editor->toolTip()});
    }
    mark(editor, stored);
  }
}

void EditorMarks::mark(QWidget* editor, const QString& stored) {
  QPalette palette = editor->palette();
  const QColor highlight = palette.color(QPalette::Highlight);
  palette.setColor(QPalette::Base, blend(palette.color(QPalette::Base), highlight, 0.18));
  palette.setColor(QPalette::Button, blend(palette.color(QPalette::Button), highlight, 0.18));
  palette.setColor(QPalette::WindowText, highlight);
  editor->setPalette(palette);
  editor->setToolTip(QObject::tr("Changed; stored: %1").arg(stored));
  editor->setProperty(kMarkedProperty, true);
}

bool EditorMarks::isMarked(const QWidget* editor) {
  return editor->property(kMarkedProperty).toBool();
}

}  // namespace zu::preview
