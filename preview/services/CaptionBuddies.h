#pragma once

class QLabel;
class QLayout;
class QWidget;

namespace zu::preview {

// Gives a page's caption labels the editors they stand over, for a page the
// host knows nothing of: a label without a buddy, followed directly below it
// in the same layout by a widget that takes the focus, becomes that widget's
// buddy. Qt's accessibility then labels the editor with the caption, so a
// screen reader names it.
class CaptionBuddies {
 public:
  static void pair(QWidget* page);

 private:
  static QWidget* editorUnder(QLabel* label);
  static QWidget* widgetBelowIn(QLayout* layout, int index);
  static QLayout* layoutHolding(QWidget* widget, QLayout* layout);
};

}  // namespace zu::preview
