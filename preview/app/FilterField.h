#pragma once

#include <QLineEdit>

namespace zu::preview {

// The filter's field over the list of variables: it asks for the room its
// placeholder needs, so that the hint at the wildcards is never cut, in a
// longer translation too.
class FilterField : public QLineEdit {
  Q_OBJECT

 public:
  explicit FilterField(QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
};

}  // namespace zu::preview
