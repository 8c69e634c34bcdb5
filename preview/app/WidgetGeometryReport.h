#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QTimer>

class QWidget;

namespace zu::preview {

// For driving the preview from outside its process, as a person would: while
// the environment variable LOGGING_PREVIEW_GEOMETRY names a file, that file
// holds every visible widget of every shown window as JSON (class, object
// name, text, state, and geometry in screen pixels), rewritten whenever it
// changes. Without the variable nothing is made.
class WidgetGeometryReport : public QObject {
 public:
  WidgetGeometryReport(QString path, QObject* parent);

  // Every shown top-level widget and its visible descendants.
  static QJsonObject snapshot();

 private:
  void refresh();

  QString path;
  QByteArray written;
  QTimer timer;
};

}  // namespace zu::preview
