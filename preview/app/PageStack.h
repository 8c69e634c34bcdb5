#pragma once

#include <QStackedWidget>

namespace zu::preview {

// The dialog's place for the page on show. It holds that one page only: a
// stacked widget's switch turns updates off and on again for every widget of
// every page it holds, so with all pages in it each selection would cost more
// the more variables had been shown. The pages shown before wait outside,
// without a parent, owned by their slots as ever.
class PageStack : public QStackedWidget {
 public:
  using QStackedWidget::QStackedWidget;

  void showPage(QWidget* page);
};

}  // namespace zu::preview
