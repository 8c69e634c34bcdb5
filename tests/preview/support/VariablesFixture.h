#pragma once

#include <sys/stat.h>

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>

#include "tests/preview/support/VariablesDocument.h"

namespace zu::testing {

// Writes the whole file at path; false when it cannot be written.
bool writeFile(const QString& path, const QByteArray& bytes);

// The status of the file at path; a failed stat fails the test.
struct stat statusOf(const QString& path);

// A variables file in a folder of its own: a numeric, a string, a custom-kind
// and a custom-only variable, and one with a value JSON has no number for.
class VariablesFixture {
 public:
  VariablesFixture();

  QString path() const { return dir.filePath(QStringLiteral("variables.json")); }
  QString folder() const { return dir.path(); }
  QByteArray original() const { return originalBytes; }
  QByteArray current() const;
  // The top level of the file as it is now.
  QJsonObject read() const;
  // The variable of that name in the file as it is now; empty when absent.
  QJsonObject variable(const QString& name) const;
  static QJsonObject variableIn(const QJsonObject& top, const QString& name);
  void replace(const QByteArray& bytes);

 private:
  QTemporaryDir dir;
  QByteArray originalBytes;
};

// The fixture's variables as someone else leaves them: another setting than
// the one a save changes, in a file of the same size or a longer one.
QByteArray theirVersion(const VariablesFixture& file, bool sameSize = true);

// The fixture's variables with one setting changed: what a save writes.
VariablesDocument editedDocument(const VariablesFixture& file);

}  // namespace zu::testing
