/*
 * Generates variables documents of a chosen size, with every name, type and setting computed from
 * the variable's index, so equal sizes give equal content. The text is built on first request and
 * cached by size; the file for that size is written from the same cached bytes.
 */
#include "bench/Plant.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>

#include "tests/preview/support/VariablesFile.h"

namespace zu::bench {

namespace {

constexpr std::int64_t kFormats = 20;

QStringList formats() {
  QStringList names;
  for (std::int64_t index = 0; index < kFormats; ++index) {
    names << QStringLiteral("Format %1").arg(index + 1);
  }
  return names;
}

// Leaves out the second custom-kind place of each ten: index 8 is in the group, 9 is not.
bool inGroup(std::int64_t index) { return index % 10 != 9; }

// Of every ten: four numeric (the first four), four text, two custom-kind.
enum class Kind { kNumeric, kText, kCustom };

Kind kindOf(std::int64_t index) {
  const std::int64_t place = index % 10;
  return place < 4 ? Kind::kNumeric : place < 8 ? Kind::kText : Kind::kCustom;
}

preview::VariableRecord variable(std::int64_t index, const QStringList& formatNames) {
  preview::VariableRecord record;
  // Unique per index, two digits each for unit and tag: 123456 gives Area12.Unit34.Tag56.
  record.name = QStringLiteral("Area%1.Unit%2.Tag%3")
                    .arg(index / 10000)
                    .arg(index / 100 % 100)
                    .arg(index % 100);
  const bool group = inGroup(index);
  switch (kindOf(index)) {
    case Kind::kNumeric:
      record.dataType = index % 2 == 0 ? QStringLiteral("Float64") : QStringLiteral("Int32");
      if (group) {
        record.properties = {{"Logging:LogData", true},
                             {"Logging:LogEvents", index % 3 == 0},
                             {"Logging:ValueRes", 0.5},
                             {"Logging:Deadband", 0.25}};
      }
      break;
    case Kind::kText:
      record.dataType = QStringLiteral("String");
      if (group) {
        // Text variables sit at places 4 to 7, so index % 20 reaches eight of the formats: index 4
        // gets "Format 5", index 17 "Format 18".
        record.properties = {
            {"Logging:LogData", true},
            {"Logging:LogEvents", false},
            {"Logging:LogFormat", formatNames[static_cast<int>(index % kFormats)].toStdString()}};
      }
      break;
    case Kind::kCustom:
      record.dataType = QStringLiteral("Structure");
      if (group) {
        // Alternates from one ten to the next: true at 8, false at 18, true at 28.
        record.properties = {{"Logging:LogData", index % 4 == 0}};
      }
      break;
  }
  if (group) {
    record.groups << QStringLiteral("Logging");
  }
  return record;
}

testing::VariablesDocument plantDocument(std::int64_t variables) {
  testing::VariablesDocument document;
  document.dataTypes = {
      {"Float64", 1, false}, {"Int32", 1, false}, {"String", 11, false}, {"Structure", 20, false}};
  const QStringList formatNames = formats();
  // Keyed by the property's own name, with the same list the text variables pick their values
  // from.
  document.enumerations.insert(QStringLiteral("Logging:LogFormat"), formatNames);
  document.variables.reserve(static_cast<std::size_t>(variables));
  for (std::int64_t index = 0; index < variables; ++index) {
    document.variables.push_back(variable(index, formatNames));
  }
  return document;
}

}  // namespace

// The reference stays valid as other sizes are added, because a std::map does not move its
// elements.
const QByteArray& Plant::text(std::int64_t variables) {
  static std::map<std::int64_t, QByteArray> made;
  auto found = made.find(variables);
  if (found == made.end()) {
    found = made.emplace(variables, testing::VariablesFile::toJson(plantDocument(variables))).first;
  }
  return found->second;
}

QString Plant::file(std::int64_t variables) {
  static QTemporaryDir folder;
  static std::map<std::int64_t, QString> made;
  auto found = made.find(variables);
  if (found != made.end()) {
    return found->second;
  }
  const QString path = QDir(folder.path()).filePath(QStringLiteral("plant-%1.json").arg(variables));
  QFile out(path);
  out.open(QIODevice::WriteOnly);
  // Buffered data reaches the disk when out is destroyed on return, before the caller can use the
  // path.
  out.write(text(variables));
  return made.emplace(variables, path).first->second;
}

std::vector<std::int64_t> Plant::sizes() {
  // A limit of 100000 keeps the first two sizes; text that is no number reads as 0 and leaves the
  // list empty.
  const std::int64_t most = qEnvironmentVariableIsSet("LOGGING_BENCH_MAX_VARIABLES")
                                ? qEnvironmentVariable("LOGGING_BENCH_MAX_VARIABLES").toLongLong()
                                : 1000000;
  std::vector<std::int64_t> sizes;
  for (const std::int64_t size :
       {std::int64_t(1000), std::int64_t(100000), std::int64_t(1000000)}) {
    if (size <= most) {
      sizes.push_back(size);
    }
  }
  return sizes;
}

}  // namespace zu::bench
