#pragma once

#include <QFont>
#include <QIcon>
#include <QPalette>
#include <QString>

namespace zu::preview {

// How the list of variables marks a variable with changes pending: bold, a
// star after the name, and a leading dot in the text's colour, which
// stays in sight where a narrow list elides the end of the name. An unmarked
// variable gets an empty icon of the same size, so that a mark shifts no name.
class PendingMark {
 public:
  static QString text(const QString& name, bool pending);
  static QFont font(QFont font, bool pending);
  static QIcon icon(const QPalette& palette, bool pending);
};

}  // namespace zu::preview
