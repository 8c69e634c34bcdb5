/*
 * Turns the visible widget tree into JSON on a timer and writes it to a file when the bytes differ
 * from those last written. The startup function makes the report object if the environment asks
 * for it, and from then on each tick runs refresh() and snapshot(). Each window is walked depth
 * first into one flat array, whose entries name their parent by its position. Small helpers add
 * the keys that only some kinds of widget have, so a missing key means that it does not apply.
 */
#include "preview/app/WidgetGeometryReport.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QSaveFile>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionSpinBox>
#include <QTabBar>
#include <QWidget>

#include "preview/app/StatusLine.h"

namespace zu::preview {

namespace {

// A change reaches the file about this long after it at the latest while the event loop is free;
// the snapshot is built on every tick, changed or not.
constexpr int kRefreshMilliseconds = 50;

// Qt lays out in device-independent pixels; the report is in the screen's
// pixels, the ones X input events use (one screen, at the origin).
QJsonArray screenRect(const QWidget* widget, const QRect& local) {
  // With a ratio of 1.5, a global x of 101 becomes 151.5 and is reported as 152, and a width of 33
  // becomes 49.5 and is reported as 50.
  const qreal ratio = widget->devicePixelRatioF();
  const QPoint origin = widget->mapToGlobal(local.topLeft());
  return {qRound(origin.x() * ratio), qRound(origin.y() * ratio), qRound(local.width() * ratio),
          qRound(local.height() * ratio)};
}

QJsonArray screenSize(const QWidget* widget, const QSize& size) {
  const qreal ratio = widget->devicePixelRatioF();
  return {qRound(size.width() * ratio), qRound(size.height() * ratio)};
}

// The first matching kind decides. The text of a spin box includes its prefix and suffix, and a
// widget of no listed kind gives its window title, which is empty where none was set.
QString shownText(const QWidget* widget) {
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
    return button->text();
  }
  if (const auto* label = qobject_cast<const QLabel*>(widget)) {
    return label->text();
  }
  if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
    return group->title();
  }
  if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
    return combo->currentText();
  }
  if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget)) {
    return spin->text();
  }
  if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
    return edit->text();
  }
  if (const auto* line = qobject_cast<const StatusLine*>(widget)) {
    return line->text();
  }
  return widget->windowTitle();
}

// The key is left out for what cannot be checked, so that a plain button is not taken for an
// unchecked one.
void addCheckState(const QWidget* widget, QJsonObject& entry) {
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
    if (button->isCheckable()) {
      entry[QStringLiteral("checked")] = button->isChecked();
    }
  } else if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
    if (group->isCheckable()) {
      entry[QStringLiteral("checked")] = group->isChecked();
    }
  }
}

void addLineEditState(const QWidget* widget, QJsonObject& entry) {
  if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
    entry[QStringLiteral("selected")] = edit->selectedText();
    // The width the whole text needs in the widget's font, in the same pixels as the rectangles,
    // so that a reader can compare it with the width of the field.
    const int advance = edit->fontMetrics().horizontalAdvance(edit->text());
    entry[QStringLiteral("textWidth")] = qRound(advance * edit->devicePixelRatioF());
  }
}

// The rows of an item view and the tabs of a tab bar are no widgets of their
// own; they are listed with the rectangles a click should hit.
void addParts(const QWidget* widget, QJsonObject& entry) {
  QJsonArray parts;
  if (const auto* view = qobject_cast<const QAbstractItemView*>(widget)) {
    const QAbstractItemModel* model = view->model();
    // Only the first column of the rows directly under the view's root is listed; the children of
    // those rows are not. A view without a model gets an empty list.
    for (int row = 0; model != nullptr && row < model->rowCount(view->rootIndex()); ++row) {
      const QModelIndex index = model->index(row, 0, view->rootIndex());
      parts.append(QJsonObject{
          {QStringLiteral("text"), index.data().toString()},
          {QStringLiteral("rect"), screenRect(view->viewport(), view->visualRect(index))}});
    }
  } else if (const auto* bar = qobject_cast<const QTabBar*>(widget)) {
    for (int tab = 0; tab < bar->count(); ++tab) {
      parts.append(QJsonObject{{QStringLiteral("text"), bar->tabText(tab)},
                               {QStringLiteral("rect"), screenRect(bar, bar->tabRect(tab))}});
    }
  } else {
    // Leaves without the key, whereas a view or tab bar with nothing in it gets an empty array.
    return;
  }
  entry[QStringLiteral("items")] = parts;
}

// Where a click lands on the parts of a control, as its style draws them: a
// check box's indicator and text, a spin box's arrows.
void addClickAreas(const QWidget* widget, QJsonObject& entry) {
  if (const auto* box = qobject_cast<const QCheckBox*>(widget)) {
    QStyleOptionButton option;
    option.initFrom(box);
    // initFrom() takes over the general state of a widget, such as its rectangle, font metrics and
    // direction, but not its text, on which the width of the area can depend.
    option.text = box->text();
    const QRect area = box->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, box);
    entry[QStringLiteral("clickRect")] = screenRect(box, area);
  } else if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget)) {
    QStyleOptionSpinBox option;
    option.initFrom(spin);
    // Set by hand for the same reason: the style places the arrows by the button symbols and the
    // frame, which initFrom() does not know.
    option.subControls = QStyle::SC_All;
    option.buttonSymbols = spin->buttonSymbols();
    option.frame = spin->hasFrame();
    const auto control = [&](QStyle::SubControl part) {
      return screenRect(spin,
                        spin->style()->subControlRect(QStyle::CC_SpinBox, &option, part, spin));
    };
    entry[QStringLiteral("upRect")] = control(QStyle::SC_SpinBoxUp);
    entry[QStringLiteral("downRect")] = control(QStyle::SC_SpinBoxDown);
  }
}

QJsonObject describe(const QWidget* widget, int parentId) {
  QJsonObject entry{
      {QStringLiteral("class"), QString::fromLatin1(widget->metaObject()->className())},
      {QStringLiteral("name"), widget->objectName()},
      {QStringLiteral("parent"), parentId},
      {QStringLiteral("text"), shownText(widget)},
      {QStringLiteral("enabled"), widget->isEnabled()},
      {QStringLiteral("focus"), widget == QApplication::focusWidget()},
      {QStringLiteral("underlined"), widget->font().underline()},
      {QStringLiteral("rect"), screenRect(widget, widget->rect())},
      {QStringLiteral("hint"), screenSize(widget, widget->sizeHint())},
      {QStringLiteral("minHint"), screenSize(widget, widget->minimumSizeHint())}};
  addCheckState(widget, entry);
  addLineEditState(widget, entry);
  addParts(widget, entry);
  addClickAreas(widget, entry);
  return entry;
}

void describeTree(const QWidget* widget, int parentId, QJsonArray& widgets) {
  // The id is the position the entry is about to take, so it must be read before the append. A
  // window with children A and C, where A holds B, gives the order window, A, B, C with the
  // parents -1, 0, 1, 0.
  const int id = static_cast<int>(widgets.size());
  widgets.append(describe(widget, parentId));
  for (const QObject* child : widget->children()) {
    const auto* childWidget = qobject_cast<const QWidget*>(child);
    // A child that is a window of its own, such as a dialog, is left to snapshot(), which meets it
    // among the top-level widgets; it would be listed twice otherwise. A hidden child is skipped
    // with all below it.
    if (childWidget != nullptr && !childWidget->isWindow() && childWidget->isVisible()) {
      describeTree(childWidget, id, widgets);
    }
  }
}

QJsonObject describeWindow(QWidget* window) {
  QJsonArray widgets;
  describeTree(window, -1, widgets);
  return {{QStringLiteral("title"), window->windowTitle()},
          {QStringLiteral("class"), QString::fromLatin1(window->metaObject()->className())},
          {QStringLiteral("windowId"), QString::number(window->winId())},
          {QStringLiteral("active"), window->isActiveWindow()},
          {QStringLiteral("scale"), window->devicePixelRatioF()},
          {QStringLiteral("rightToLeft"), window->layoutDirection() == Qt::RightToLeft},
          {QStringLiteral("widgets"), widgets}};
}

QString styleName() {
  QStyle* style = QApplication::style();
#if QT_VERSION >= QT_VERSION_CHECK(6, 1, 0)
  // QStyle::name() exists only from Qt 6.1 on; before that, the object name holds the key for a
  // style made by QStyleFactory.
  return style->name();
#else
  return style->objectName();
#endif
}

void startFromEnvironment() {
  const QString path = qEnvironmentVariable("LOGGING_PREVIEW_GEOMETRY");
  if (!path.isEmpty()) {
    // Owned by the application object, which deletes it, and the timer with it, at its own end.
    new WidgetGeometryReport(path, QCoreApplication::instance());
  }
}

}  // namespace

// At the application's construction, so main() needs no part in it.
Q_COREAPP_STARTUP_FUNCTION(startFromEnvironment)

WidgetGeometryReport::WidgetGeometryReport(QString path, QObject* parent)
    : QObject(parent), path(std::move(path)) {
  connect(&timer, &QTimer::timeout, this, &WidgetGeometryReport::refresh);
  // Nothing is written here: the first report comes one interval later, and only once an event
  // loop runs.
  timer.start(kRefreshMilliseconds);
}

QJsonObject WidgetGeometryReport::snapshot() {
  QJsonArray windows;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    // Top-level widgets include ones that are made but not shown, and popups and menus while they
    // are open.
    if (window->isVisible()) {
      windows.append(describeWindow(window));
    }
  }
  return {{QStringLiteral("style"), styleName()}, {QStringLiteral("windows"), windows}};
}

// Written whole through a rename, so a reader never sees half a report.
void WidgetGeometryReport::refresh() {
  const QByteArray json = QJsonDocument(snapshot()).toJson(QJsonDocument::Compact);
  // The comparison works on bytes because QJsonObject keeps its keys sorted, so an equal state
  // gives equal text.
  if (json == written) {
    return;
  }
  QSaveFile file(path);
  // If a step fails, commit() is not reached or does not succeed, and the former report stays in
  // place.
  if (file.open(QIODevice::WriteOnly) && file.write(json) == json.size() && file.commit()) {
    // Remembered only after a successful commit, so a report that could not be written is tried
    // again on the next tick.
    written = json;
  }
}

}  // namespace zu::preview
