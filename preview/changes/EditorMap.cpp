#include "preview/changes/EditorMap.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QSpinBox>
#include <algorithm>

#include "preview/text/HostText.h"

namespace zu::preview {

namespace {

// The user property is what carries a widget's value, and Tab focus leaves out parts the keyboard
// does not stop at.
bool isEditor(const QWidget* widget) {
  return widget->metaObject()->userProperty().isValid() &&
         (widget->focusPolicy() & Qt::TabFocus) != 0;
}

// A caption as it reads on screen: without its mnemonic marks.
QString withoutMnemonic(QString text) {
  // The doubled mark is set aside first, or the removal of single marks would take it too: "R&&D
  // &Rate" becomes "R&D Rate".
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
  return text;
}

// A number as its spin box shows it once the entry is done, which is the
// value the page will write: the text as typed may read otherwise ("0,25"
// for the box's "0,25000").
QString numberShownBy(const QAbstractSpinBox* spin) {
  if (const auto* real = qobject_cast<const QDoubleSpinBox*>(spin)) {
    if (!real->specialValueText().isEmpty() && real->value() == real->minimum()) {
      return real->specialValueText();
    }
    return real->prefix() + real->textFromValue(real->value()) + real->suffix();
  }
  if (const auto* whole = qobject_cast<const QSpinBox*>(spin);
      whole != nullptr && whole->displayIntegerBase() == 10) {
    if (!whole->specialValueText().isEmpty() && whole->value() == whole->minimum()) {
      return whole->specialValueText();
    }
    QString number = whole->locale().toString(whole->value());
    if (!whole->isGroupSeparatorShown()) {
      number.remove(whole->locale().groupSeparator());
    }
    return whole->prefix() + number + whole->suffix();
  }
  return spin->text();
}

// Where the editor stands in the page, top to bottom, then left to right.
std::pair<int, int> placeOf(QWidget* editor) {
  // Mapped to the window, because positions within different parents, such as two group boxes,
  // could not be compared.
  const QPoint at = editor->mapTo(editor->window(), QPoint(0, 0));
  return {at.y(), at.x()};
}

}  // namespace

void EditorMap::takeShownAtLoad() {
  shownAtLoad.clear();
  recalled.clear();
  if (!page) {
    return;
  }
  for (QWidget* widget : page->findChildren<QWidget*>()) {
    if (isEditor(widget)) {
      shownAtLoad[widget] = shownBy(widget);
    }
  }
}

void EditorMap::recall(const std::vector<PropertyChange>& earlier) {
  for (const PropertyChange& change : earlier) {
    recalled[change.subject] = Told{change.before, change.shownBefore};
  }
}

void EditorMap::learn(const std::vector<QPointer<QWidget>>& touched, const VariableRecord& before,
                      const VariableRecord& after) {
  // A spin box's or combo box's own line edit changes with it: the outermost counts.
  std::vector<QWidget*> outermost;
  for (const QPointer<QWidget>& widget : touched) {
    const bool inner =
        std::any_of(touched.begin(), touched.end(), [&](const QPointer<QWidget>& other) {
          return other && widget && other != widget && other->isAncestorOf(widget);
        });
    if (widget && !inner && isEditor(widget) &&
        std::find(outermost.begin(), outermost.end(), widget.data()) == outermost.end()) {
      outermost.push_back(widget);
    }
  }
  if (outermost.size() != 1) {
    return;
  }
  for (const auto& [name, value] : after.properties) {
    const auto old = before.properties.find(name);
    if (old == before.properties.end() || !VariableRecord::sameValue(old->second, value)) {
      editors[name] = outermost.front();
      if (learnt != nullptr && page) {
        learnt->learn(after.dataType, name, page, outermost.front());
      }
    }
  }
}

QWidget* EditorMap::editorOf(const std::string& property, const QString& dataType) const {
  const auto found = editors.find(property);
  if (found != editors.end() && found->second) {
    return found->second.data();
  }
  return learnt != nullptr ? learnt->find(dataType, property, page) : nullptr;
}

// Where the page was made from a value other than the stored one, what its
// editor showed at load is not the stored value: the earlier page's text
// stands in for it while the stored value is the one that page told. Where
// the look of the stored value is not known, it is told as written.
QString EditorMap::shownStored(const PropertyChange& change, QWidget* editor) const {
  std::optional<QString> shown;
  if (const auto earlier = recalled.find(change.subject); earlier != recalled.end()) {
    if (earlier->second.stored == change.before && !earlier->second.shown.isEmpty()) {
      shown = earlier->second.shown;
    }
  } else if (const auto atLoad = shownAtLoad.find(editor); atLoad != shownAtLoad.end()) {
    shown = atLoad->second;
  }
  return shown.value_or(change.before.value_or(QString()));
}

void EditorMap::describe(std::vector<PropertyChange>& changes, const QString& dataType) const {
  for (PropertyChange& change : changes) {
    QWidget* editor = editorOf(toEightBit(change.subject), dataType);
    if (editor == nullptr) {
      continue;
    }
    change.editor = editor;
    change.caption = captionOf(editor);
    change.shownBefore = shownStored(change, editor);
    change.shownAfter = shownBy(editor);
  }
  std::stable_sort(changes.begin(), changes.end(),
                   [](const PropertyChange& one, const PropertyChange& other) {
                     if (!one.editor || !other.editor) {
                       return one.editor && !other.editor;
                     }
                     return placeOf(one.editor) < placeOf(other.editor);
                   });
}

QString EditorMap::captionOf(QWidget* editor) {
  QWidget* parent = editor->parentWidget();
  if (parent != nullptr) {
    for (QLabel* label : parent->findChildren<QLabel*>()) {
      // A buddy label wins over the widget's own text, and is sought at any depth below the
      // editor's parent.
      if (label->buddy() == editor) {
        return withoutMnemonic(label->text());
      }
    }
  }
  if (auto* group = qobject_cast<QGroupBox*>(editor)) {
    return withoutMnemonic(group->title());
  }
  if (auto* button = qobject_cast<QAbstractButton*>(editor)) {
    return withoutMnemonic(button->text());
  }
  return QString();
}

QString EditorMap::shownBy(QWidget* editor) {
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(editor)) {
    return numberShownBy(spin);
  }
  if (auto* combo = qobject_cast<QComboBox*>(editor)) {
    return combo->currentText();
  }
  if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
    return edit->text();
  }
  auto* group = qobject_cast<QGroupBox*>(editor);
  auto* button = qobject_cast<QAbstractButton*>(editor);
  if ((group != nullptr && group->isCheckable()) || (button != nullptr && button->isCheckable())) {
    const bool on = group != nullptr ? group->isChecked() : button->isChecked();
    return on ? QObject::tr("on") : QObject::tr("off");
  }
  return editor->metaObject()->userProperty().read(editor).toString();
}

}  // namespace zu::preview
