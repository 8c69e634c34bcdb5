/*
 * Converts a variables document to and from JSON and moves it to and from disk. Reading is strict:
 * the reader functions descend from readDocument(), handing the path of each value down, and the
 * first value of the wrong shape throws a ShapeError with that path. parse() turns it into a
 * PreviewError that names the origin, so callers see one kind of error for bad JSON and bad shape.
 * Writing goes the other way through toJson(), with a special form for doubles that JSON cannot
 * express.
 */
#include "preview/VariablesFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSaveFile>
#include <QSet>
#include <cmath>
#include <limits>

#include "preview/HostText.h"
#include "preview/PreviewError.h"

namespace zu::preview {

namespace {

// A value of the wrong shape: where it is and what was expected there.
struct ShapeError {
  // Spelled as the value is reached from the top, such as
  // variables[2].properties["Logging:LogData"]; empty stands for the top level.
  QString path;
  QString expected;
};

[[noreturn]] void wrongShape(const QString& path, const QString& expected) {
  throw ShapeError{path, expected};
}

QString member(const QString& path, const QString& key) {
  // Under the top level the key stands alone, giving variables and not .variables.
  return path.isEmpty() ? key : path + QLatin1Char('.') + key;
}

QString element(const QString& path, int index) {
  // Both texts go into one arg() call, so a %2 inside the path is not mistaken for the index's
  // place.
  return QStringLiteral("%1[%2]").arg(path, QString::number(index));
}

QString keyed(const QString& path, const QString& key) {
  // For keys the file chooses itself, which may contain dots or brackets; the quotes keep them
  // apart from fixed member names.
  return QStringLiteral("%1[\"%2\"]").arg(path, key);
}

QJsonObject object(const QJsonValue& value, const QString& path, const QStringList& allowedKeys) {
  if (!value.isObject()) {
    wrongShape(path, QStringLiteral("an object"));
  }
  const QJsonObject result = value.toObject();
  for (const QString& key : result.keys()) {
    // Refusing unknown keys catches a misspelt optional key such as "group", which would otherwise
    // read as absent. A missing key is not noticed here: it gives an undefined value that the
    // reader for that member accepts or refuses.
    if (!allowedKeys.contains(key)) {
      wrongShape(member(path, key), QStringLiteral("one of: ") + allowedKeys.join(", "));
    }
  }
  return result;
}

// An object whose keys are names of the file's own choosing; absent is empty.
QJsonObject optionalMap(const QJsonValue& value, const QString& path) {
  // Only a missing key is undefined; an explicit null is refused below.
  if (value.isUndefined()) {
    return QJsonObject();
  }
  if (!value.isObject()) {
    wrongShape(path, QStringLiteral("an object"));
  }
  return value.toObject();
}

QJsonArray array(const QJsonValue& value, const QString& path) {
  if (!value.isArray()) {
    wrongShape(path, QStringLiteral("an array"));
  }
  return value.toArray();
}

QString text(const QJsonValue& value, const QString& path) {
  if (!value.isString()) {
    wrongShape(path, QStringLiteral("a text"));
  }
  return value.toString();
}

// Names and 8-bit values must survive the trip through the host's 8-bit texts.
QString eightBitText(const QJsonValue& value, const QString& path) {
  const QString result = text(value, path);
  if (!fitsEightBit(result)) {
    wrongShape(path, QStringLiteral("a text of Latin-1 characters only"));
  }
  return result;
}

QString name(const QJsonValue& value, const QString& path) {
  const QString result = eightBitText(value, path);
  if (result.isEmpty()) {
    wrongShape(path, QStringLiteral("a name that is not empty"));
  }
  return result;
}

int integer(const QJsonValue& value, const QString& path) {
  // A value that is no number becomes 0.5, which fails the whole-number test as well. 3.0 passes,
  // 3.5 does not.
  const double number = value.toDouble(0.5);
  if (!value.isDouble() || number != std::floor(number) ||
      number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
    wrongShape(path, QStringLiteral("a whole number"));
  }
  // The range had to be checked first, because converting a double outside the range of int is
  // undefined behaviour.
  return static_cast<int>(number);
}

bool boolean(const QJsonValue& value, const QString& path) {
  if (!value.isBool()) {
    wrongShape(path, QStringLiteral("true or false"));
  }
  return value.toBool();
}

// Where JSON has no number for a double.
const QString kDoubleKey = QStringLiteral("double");

double nonFinite(const QJsonObject& holder, const QString& path) {
  // A value that is no text becomes empty here and ends in the same error as a wrong word.
  const QString spelled = holder.value(kDoubleKey).toString();
  if (spelled == QLatin1String("nan")) return std::numeric_limits<double>::quiet_NaN();
  if (spelled == QLatin1String("inf")) return std::numeric_limits<double>::infinity();
  if (spelled == QLatin1String("-inf")) return -std::numeric_limits<double>::infinity();
  wrongShape(member(path, kDoubleKey), QStringLiteral("\"nan\", \"inf\" or \"-inf\""));
}

PreviewPropertySet::Value propertyValue(const QJsonValue& value, const QString& path) {
  if (value.isBool()) {
    return value.toBool();
  }
  if (value.isDouble()) {
    // JSON has one kind of number, so a whole number such as 5 is kept as the double 5.0.
    return value.toDouble();
  }
  if (value.isString()) {
    return toEightBit(eightBitText(value, path));
  }
  // The double key must be the only one; an object with a further key, an array or null falls
  // through to the error.
  if (value.isObject() && value.toObject().keys() == QStringList{kDoubleKey}) {
    return nonFinite(value.toObject(), path);
  }
  wrongShape(path, QStringLiteral("true, false, a number, a text or {\"double\": \"nan\"}"));
}

QJsonValue toJsonValue(const PreviewPropertySet::Value& value) {
  if (const bool* flag = std::get_if<bool>(&value)) {
    return *flag;
  }
  if (const std::string* stored = std::get_if<std::string>(&value)) {
    return fromEightBit(*stored);
  }
  // With bool and text ruled out the value must be a double; std::get would throw for another
  // alternative.
  const double number = std::get<double>(value);
  if (std::isfinite(number)) {
    return number;
  }
  // NaN is tested first because number > 0 is false for it and would give "-inf".
  const char* spelled = std::isnan(number) ? "nan" : number > 0 ? "inf" : "-inf";
  // Written as a plain number, it would become null in the JSON text, which propertyValue()
  // refuses at the next read.
  return QJsonObject{{kDoubleKey, QString::fromLatin1(spelled)}};
}

std::vector<DataTypeInfo> readDataTypes(const QJsonValue& value, const QString& path) {
  std::vector<DataTypeInfo> result;
  QSet<QString> seen;
  const QJsonArray entries = array(value, path);
  for (int index = 0; index < entries.size(); ++index) {
    const QString at = element(path, index);
    const QJsonObject entry = object(entries.at(index), at, {"name", "kind", "customOnly"});
    DataTypeInfo info;
    info.name = name(entry.value("name"), member(at, "name"));
    if (seen.contains(info.name)) {
      wrongShape(member(at, "name"), QStringLiteral("a name no other data type has"));
    }
    seen.insert(info.name);
    info.kind = integer(entry.value("kind"), member(at, "kind"));
    // customOnly may be left out and then keeps the default of DataTypeInfo; name and kind must be
    // there.
    if (entry.contains("customOnly")) {
      info.customOnly = boolean(entry.value("customOnly"), member(at, "customOnly"));
    }
    result.push_back(info);
  }
  return result;
}

QMap<QString, QStringList> readEnumerations(const QJsonValue& value, const QString& path) {
  QMap<QString, QStringList> result;
  const QJsonObject entries = optionalMap(value, path);
  for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
    const QString at = keyed(path, entry.key());
    const QJsonArray values = array(entry.value(), at);
    QStringList texts;
    for (int index = 0; index < values.size(); ++index) {
      // Read with text() and not eightBitText(): enumeration values may hold characters outside
      // Latin-1, and empty or repeated ones are kept too.
      texts << text(values.at(index), element(at, index));
    }
    result.insert(entry.key(), texts);
  }
  return result;
}

QStringList readGroups(const QJsonValue& value, const QString& path) {
  QStringList result;
  if (value.isUndefined()) {
    return result;
  }
  const QJsonArray entries = array(value, path);
  for (int index = 0; index < entries.size(); ++index) {
    const QString group = name(entries.at(index), element(path, index));
    if (result.contains(group)) {
      wrongShape(element(path, index), QStringLiteral("a group not named before"));
    }
    result << group;
  }
  return result;
}

PreviewPropertySet::Values readProperties(const QJsonValue& value, const QString& path) {
  PreviewPropertySet::Values result;
  const QJsonObject entries = optionalMap(value, path);
  for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
    const QString at = keyed(path, entry.key());
    // Checked before the conversion, since the property set keys its values by 8-bit names.
    if (!fitsEightBit(entry.key())) {
      wrongShape(at, QStringLiteral("a property name of Latin-1 characters only"));
    }
    result[toEightBit(entry.key())] = propertyValue(entry.value(), at);
  }
  return result;
}

VariableRecord readVariable(const QJsonValue& value, const QString& at,
                            const std::vector<DataTypeInfo>& types) {
  const QJsonObject entry = object(value, at, {"name", "dataType", "groups", "properties"});
  VariableRecord variable;
  variable.name = name(entry.value("name"), member(at, "name"));
  variable.dataType = text(entry.value("dataType"), member(at, "dataType"));
  // Catches a misspelt type at its place in the file, before a property set is made from the
  // record.
  if (!DataTypeTable(types).handleOf(variable.dataType)) {
    wrongShape(member(at, "dataType"), QStringLiteral("the name of one of the dataTypes"));
  }
  variable.groups = readGroups(entry.value("groups"), member(at, "groups"));
  variable.properties = readProperties(entry.value("properties"), member(at, "properties"));
  return variable;
}

VariablesDocument readDocument(const QJsonValue& root) {
  const QJsonObject top = object(root, QString(), {"dataTypes", "enumerations", "variables"});
  VariablesDocument document;
  // Comes before the variables, whose dataType is checked against this list. Both arrays must be
  // present, though they may be empty; enumerations may be missing.
  document.dataTypes = readDataTypes(top.value("dataTypes"), "dataTypes");
  document.enumerations = readEnumerations(top.value("enumerations"), "enumerations");
  const QJsonArray variables = array(top.value("variables"), "variables");
  QSet<QString> seen;
  for (int index = 0; index < variables.size(); ++index) {
    const QString at = element("variables", index);
    VariableRecord variable = readVariable(variables.at(index), at, document.dataTypes);
    if (seen.contains(variable.name)) {
      wrongShape(member(at, "name"), QStringLiteral("a name no other variable has"));
    }
    // Must precede the push_back, which moves the record and its name away.
    seen.insert(variable.name);
    document.variables.push_back(std::move(variable));
  }
  return document;
}

QJsonObject toJsonObject(const VariableRecord& variable) {
  QJsonObject properties;
  for (const auto& [propertyName, value] : variable.properties) {
    properties.insert(fromEightBit(propertyName), toJsonValue(value));
  }
  // groups and properties are written even when empty, although reading would accept them missing.
  return QJsonObject{{"name", variable.name},
                     {"dataType", variable.dataType},
                     {"groups", QJsonArray::fromStringList(variable.groups)},
                     {"properties", properties}};
}

}  // namespace

VariablesDocument VariablesFile::read(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw PreviewError(QStringLiteral("%1: cannot read: %2").arg(path, file.errorString()),
                       PreviewError::kFileStatus);
  }
  return parse(file.readAll(), path);
}

// origin serves the messages only: read() passes its path, and bytes from elsewhere can carry
// another label.
VariablesDocument VariablesFile::parse(const QByteArray& json, const QString& origin) {
  QJsonParseError error;
  const QJsonDocument parsed = QJsonDocument::fromJson(json, &error);
  if (error.error != QJsonParseError::NoError) {
    throw PreviewError(QStringLiteral("%1: not valid JSON at offset %2: %3")
                           .arg(origin)
                           .arg(error.offset)
                           .arg(error.errorString()),
                       PreviewError::kFileStatus);
  }
  try {
    // An array at the top is passed on too, so that readDocument() refuses it in the usual form:
    // "the top level: expected an object".
    const QJsonValue root =
        parsed.isObject() ? QJsonValue(parsed.object()) : QJsonValue(parsed.array());
    return readDocument(root);
  } catch (const ShapeError& shape) {
    const QString place = shape.path.isEmpty() ? QStringLiteral("the top level") : shape.path;
    throw PreviewError(QStringLiteral("%1: %2: expected %3").arg(origin, place, shape.expected),
                       PreviewError::kFileStatus);
  }
}

QByteArray VariablesFile::toJson(const VariablesDocument& document) {
  QJsonArray dataTypes;
  for (const DataTypeInfo& info : document.dataTypes) {
    dataTypes.append(
        QJsonObject{{"name", info.name}, {"kind", info.kind}, {"customOnly", info.customOnly}});
  }
  QJsonObject enumerations;
  for (auto entry = document.enumerations.cbegin(); entry != document.enumerations.cend();
       ++entry) {
    enumerations.insert(entry.key(), QJsonArray::fromStringList(entry.value()));
  }
  QJsonArray variables;
  for (const VariableRecord& variable : document.variables) {
    variables.append(toJsonObject(variable));
  }
  // QJsonObject keeps its keys sorted, so the file lists them alphabetically whatever order was
  // read; arrays keep their order.
  const QJsonObject top{
      {"dataTypes", dataTypes}, {"enumerations", enumerations}, {"variables", variables}};
  return QJsonDocument(top).toJson(QJsonDocument::Indented);
}

void VariablesFile::write(const VariablesDocument& document, const QString& path) {
  QSaveFile file(path);
  const QByteArray json = toJson(document);
  // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
  // open or a short write leaves an existing file as it was. The order in the condition matters:
  // commit() is reached only after the whole text was accepted.
  if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size() || !file.commit()) {
    throw PreviewError(QStringLiteral("%1: cannot write: %2").arg(path, file.errorString()),
                       PreviewError::kFileStatus);
  }
}

}  // namespace zu::preview
