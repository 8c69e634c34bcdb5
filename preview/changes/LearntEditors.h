#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>
#include <map>
#include <string>

namespace zu::preview {

// Which editor writes which property, learnt on one page and kept for every
// page made after it for a variable of the same data type: so a page made
// again knows its editors before the user touches any. An editor is known
// again by what a page of the same module gives it each time, never by the
// page's classes: its widget class, its caption, and its place among the
// editors on show alike in both.
class LearntEditors {
 public:
  void learn(const QString& dataType, const std::string& property, QWidget* page, QWidget* editor);
  // The page's editor that writes the property, as learnt on an earlier page
  // of the data type; null where none was learnt or the page has none such.
  QWidget* find(const QString& dataType, const std::string& property, QWidget* page) const;

 private:
  struct Editor {
    QByteArray className;
    QString caption;
    int place = 0;
  };
  static bool alike(QWidget* widget, const QByteArray& className, const QString& caption);

  std::map<QString, std::map<std::string, Editor>> known;
};

}  // namespace zu::preview
