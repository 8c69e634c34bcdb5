#pragma once

#include <QPalette>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <map>
#include <vector>

#include "preview/changes/PropertyChange.h"

namespace zu::preview {

// A mark at each of a page's editors whose value a save would write over the
// stored one: its fields and text take a tint of the palette's highlight, so
// that it shows in light and dark palettes and changes no size, and its
// tooltip tells the value stored. Unmarked, an editor gets back its own
// palette and tooltip.
class EditorMarks {
 public:
  void show(const std::vector<PropertyChange>& changes);
  static bool isMarked(const QWidget* editor);

 private:
  struct Before {
    QPointer<QWidget> editor;
    QPalette palette;
    QString toolTip;
  };
  static void mark(QWidget* editor, const QString& stored);

  std::map<QWidget*, Before> marked;
};

}  // namespace zu::preview
