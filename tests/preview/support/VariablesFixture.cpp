/*
 * Keeps a small variables file in a temporary folder and lets tests look at it as bytes or as JSON
 * while other code changes it. The constructor goes through replace, which writes the file and
 * remembers its bytes as the original. The reading methods open the file again at each call,
 * whereas the two free helpers at the end derive their versions from the remembered original.
 */
#include "tests/preview/support/VariablesFixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include "tests/preview/support/VariablesFile.h"

namespace zu::testing {

namespace {

// The search strings in theirVersion and editedDocument must match this text byte for byte, spaces
// included, or their replacement changes nothing.
const char* const kVariables = R"({
  "dataTypes": [
    {"name": "Float64", "kind": 1},
    {"name": "String", "kind": 11},
    {"name": "Structure", "kind": 20},
    {"name": "FixedText", "kind": 11, "customOnly": true}
  ],
  "enumerations": {"Logging:LogFormat": ["Text", "Binary", "Hexadecimal"]},
  "variables": [
    {"name": "Tank.Level", "dataType": "Float64", "groups": ["Logging"],
     "properties": {"Logging:LogData": true, "Logging:LogEvents": true,
                    "Logging:ValueRes": 0.1, "Logging:Deadband": 0.05}},
    {"name": "Batch.Comment", "dataType": "String", "groups": ["Logging"],
     "properties": {"Logging:LogData": true, "Logging:LogEvents": false,
                    "Logging:LogFormat": "Binary"}},
    {"name": "Recipe.Header", "dataType": "Structure", "groups": ["Logging", "Alarms"],
     "properties": {"Logging:LogData": false, "Alarms:Limit": {"double": "inf"}}},
    {"name": "Station.Code", "dataType": "FixedText", "groups": [],
     "properties": {"Other:Note": "kept as it is"}}
  ]
})";

}  // namespace

bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

struct stat statusOf(const QString& path) {
  // Zeroed first, because the check below only records a failure and the function still returns.
  struct stat status {};
  EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
  return status;
}

VariablesFixture::VariablesFixture() { replace(kVariables); }

void VariablesFixture::replace(const QByteArray& bytes) {
  EXPECT_TRUE(writeFile(path(), bytes));
  originalBytes = bytes;
}

QByteArray VariablesFixture::current() const {
  QFile file(path());
  file.open(QIODevice::ReadOnly);
  return file.readAll();
}

QJsonObject VariablesFixture::read() const { return QJsonDocument::fromJson(current()).object(); }

QJsonObject VariablesFixture::variable(const QString& name) const {
  return variableIn(read(), name);
}

QJsonObject VariablesFixture::variableIn(const QJsonObject& top, const QString& name) {
  for (const QJsonValue& entry : top.value(QStringLiteral("variables")).toArray()) {
    // Where a name occurs twice, the first entry wins.
    if (entry.toObject().value(QStringLiteral("name")).toString() == name) {
      return entry.toObject();
    }
  }
  return QJsonObject();
}

QByteArray theirVersion(const VariablesFixture& file, bool sameSize) {
  // QByteArray::replace edits in place, hence the copy. Going from 0.05 to 0.07 keeps the length,
  // so size alone does not show the change; 0.075 adds one byte.
  return QByteArray(file.original())
      .replace("\"Logging:Deadband\": 0.05",
               sameSize ? "\"Logging:Deadband\": 0.07" : "\"Logging:Deadband\": 0.075");
}

VariablesDocument editedDocument(const VariablesFixture& file) {
  QByteArray bytes = file.original();
  // Parsing the changed bytes means that the document's source already holds 0.5 too.
  bytes.replace("\"Logging:ValueRes\": 0.1", "\"Logging:ValueRes\": 0.5");
  return VariablesFile::parse(bytes, file.path());
}

}  // namespace zu::testing
