#pragma once

#include <QObject>
#include <QString>
#include <vector>

namespace zu::preview {

// The preview's help service: it has no help files, so it records which topic
// of which help file was asked for and tells whoever listens.
class HelpViewer : public QObject {
  Q_OBJECT

 public:
  struct Request {
    QString topic;
    QString helpFile;
  };

  using QObject::QObject;

  // Always shown: 0, as the host answers for a topic it showed.
  int show(const char* topic, const char* helpFile);
  const std::vector<Request>& requests() const { return seen; }

 signals:
  void shown(const QString& topic, const QString& helpFile);

 private:
  std::vector<Request> seen;
};

}  // namespace zu::preview
