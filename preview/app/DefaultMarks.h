#pragma once

#include <QFont>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

#include "preview/module/PageServices.h"
#include "preview/module/PageSlot.h"
#include "preview/services/PreviewPropertySet.h"

namespace zu::preview {

// On request, a mark at each editor of the page on show whose value is not
// the one a new page shows, as a desktop's settings highlight the settings
// changed from their defaults. The defaults are a new page of the module,
// loaded from a set of the variable's data type and groups without values
// and never shown, kept while the page on show and its type are the same.
// The two pages are of one module and one type, so their editors pair up by
// their class and caption (in their order, where several share both),
// whatever the page's classes are and in whatever order it made its panes.
// The mark underlines the editor's caption (the label it is the buddy of, or
// its own text), which changes no size and leaves the tint of the marks of
// changes pending as it is.
class DefaultMarks {
 public:
  // services: those the page on show was made with, for the page of defaults.
  explicit DefaultMarks(PageServices& services) : services(services) {}
  DefaultMarks(const DefaultMarks&) = delete;
  DefaultMarks& operator=(const DefaultMarks&) = delete;
  ~DefaultMarks() { clear(); }

  // Marks the page against its defaults; with none or off, no marks and no
  // page of defaults.
  void show(PageSlot* shown, bool on);

 private:
  // A widget's font as it was before the mark, to give back.
  struct FontBefore {
    QPointer<QWidget> widget;
    bool ownFont;
    QFont font;
  };

  void clear();
  void makeDefaults(PageSlot& shown);
  void mark(QWidget* editor);
  void setUnderline(QWidget* widget, bool underline);

  PageServices& services;
  std::unique_ptr<PreviewPropertySet> defaultsSet;
  std::unique_ptr<PageSlot> defaults;
  // The page and the type the defaults were made for.
  QPointer<QWidget> madeFor;
  variable::TypeHandle madeForType{};
  std::vector<FontBefore> changed;
};

}  // namespace zu::preview
