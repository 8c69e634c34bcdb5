#include "preview/file/VariablesFile.h"

#include <rapidjson/error/en.h>

#include <QSet>
#include <cmath>
#include <limits>

#include "preview/file/FileAccess.h"
#include "preview/file/HostText.h"
#include "preview/file/PreviewError.h"
#include "preview/file/ValueText.h"
#include "preview/file/VariablesTree.h"

namespace zu::preview {

namespace {

using Json = rapidjson::Value;

// A value of the wrong shape: where it is and what is wrong there.
struct ShapeError {
  QString path;
  QString complaint;
};

[[noreturn]] void wrongShape(const QString& path, const QString& expected) {
  throw ShapeError{path, QStringLiteral("expected ") + expected};
}

QString textOf(const Json& text) { return VariablesTree::textOf(text); }

// A key as JSON writes it, quotes included: a line break or a quote in it
// cannot break the one line of a message.
QString quoted(const QString& key) { return ValueText::quoted(key); }

QString escaped(const QString& key) {
  const QString withQuotes = quoted(key);
  return withQuotes.mid(1, withQuotes.size() - 2);
}

QString member(const QString& path, const QString& key) {
  return path.isEmpty() ? key : path + QLatin1Char('.') + key;
}

QString element(const QString& path, int index) {
  return QStringLiteral("%1[%2]").arg(path, QString::number(index));
}

QString keyed(const QString& path, const QString& key) {
  return QStringLiteral("%1[%2]").arg(path, quoted(key));
}

// The member's value; null when absent.
const Json* find(const Json& object, const char* key) {
  const auto found = object.FindMember(key);
  return found == object.MemberEnd() ? nullptr : &found->value;
}

// An object that names each of its keys once.
const Json& map(const Json* value, const QString& path) {
  if (value == nullptr || !value->IsObject()) {
    wrongShape(path, QStringLiteral("an object"));
  }
  QSet<QString> seen;
  for (auto entry = value->MemberBegin(); entry != value->MemberEnd(); ++entry) {
    const QString key = textOf(entry->name);
    if (seen.contains(key)) {
      throw ShapeError{path, quoted(key) + QStringLiteral(" appears twice")};
    }
    seen.insert(key);
  }
  return *value;
}

const Json& object(const Json* value, const QString& path, const QStringList& allowedKeys) {
  const Json& result = map(value, path);
  for (auto entry = result.MemberBegin(); entry != result.MemberEnd(); ++entry) {
    const QString key = textOf(entry->name);
    if (!allowedKeys.contains(key)) {
      wrongShape(member(path, escaped(key)), QStringLiteral("one of: ") + allowedKeys.join(", "));
    }
  }
  return result;
}

// An object whose keys are names of the file's own choosing; absent is empty.
const Json& optionalMap(const Json* value, const QString& path) {
  static const Json empty(rapidjson::kObjectType);
  return value == nullptr ? empty : map(value, path);
}

const Json& array(const Json* value, const QString& path) {
  if (value == nullptr || !value->IsArray()) {
    wrongShape(path, QStringLiteral("an array"));
  }
  return *value;
}

const Json& at(const Json& entries, int index) {
  return entries[static_cast<rapidjson::SizeType>(index)];
}

int count(const Json& entries) { return static_cast<int>(entries.Size()); }

QString text(const Json* value, const QString& path) {
  if (value == nullptr || !value->IsString()) {
    wrongShape(path, QStringLiteral("a text"));
  }
  return textOf(*value);
}

// Names and 8-bit values must survive the trip through the host's 8-bit texts.
QString eightBitText(const Json* value, const QString& path) {
  const QString result = text(value, path);
  if (!fitsEightBit(result)) {
    wrongShape(path, QStringLiteral("a text of Latin-1 characters only"));
  }
  return result;
}

QString name(const Json* value, const QString& path) {
  const QString result = eightBitText(value, path);
  if (result.isEmpty()) {
    wrongShape(path, QStringLiteral("a name that is not empty"));
  }
  return result;
}

int integer(const Json* value, const QString& path) {
  const double number = value != nullptr && value->IsNumber() ? value->GetDouble() : 0.5;
  if (number != std::floor(number) || number < std::numeric_limits<int>::min() ||
      number > std::numeric_limits<int>::max()) {
    wrongShape(path, QStringLiteral("a whole number"));
  }
  return static_cast<int>(number);
}

bool boolean(const Json* value, const QString& path) {
  if (value == nullptr || !value->IsBool()) {
    wrongShape(path, QStringLiteral("true or false"));
  }
  return value->GetBool();
}

double nonFinite(const Json& holder, const QString& path) {
  const Json* spelledValue = find(holder, VariablesTree::kDoubleKey);
  const QString spelled = spelledValue->IsString() ? textOf(*spelledValue) : QString();
  if (spelled == QLatin1String("nan")) return std::numeric_limits<double>::quiet_NaN();
  if (spelled == QLatin1String("inf")) return std::numeric_limits<double>::infinity();
  if (spelled == QLatin1String("-inf")) return -std::numeric_limits<double>::infinity();
  wrongShape(member(path, VariablesTree::kDoubleKey),
             QStringLiteral("\"nan\", \"inf\" or \"-inf\""));
}

PropertyValue propertyValue(const Json& value, const QString& path) {
  if (value.IsBool()) {
    return value.GetBool();
  }
  if (value.IsNumber()) {
    return value.GetDouble();
  }
  if (value.IsString()) {
    return toEightBit(eightBitText(&value, path));
  }
  if (value.IsObject() && map(&value, path).MemberCount() == 1 &&
      find(value, VariablesTree::kDoubleKey) != nullptr) {
    return nonFinite(value, path);
  }
  wrongShape(path, QStringLiteral("true, false, a number, a text or {\"double\": \"nan\"}"));
}

std::vector<DataTypeInfo> readDataTypes(const Json* value, const QString& path) {
  std::vector<DataTypeInfo> result;
  QSet<QString> seen;
  const Json& entries = array(value, path);
  for (int index = 0; index < count(entries); ++index) {
    const QString place = element(path, index);
    const Json& entry = object(&at(entries, index), place, {"name", "kind", "customOnly"});
    DataTypeInfo info;
    info.name = name(find(entry, "name"), member(place, "name"));
    if (seen.contains(info.name)) {
      wrongShape(member(place, "name"), QStringLiteral("a name no other data type has"));
    }
    seen.insert(info.name);
    info.kind = integer(find(entry, "kind"), member(place, "kind"));
    if (const Json* customOnly = find(entry, "customOnly")) {
      info.customOnly = boolean(customOnly, member(place, "customOnly"));
    }
    result.push_back(info);
  }
  return result;
}

QMap<QString, QStringList> readEnumerations(const Json* value, const QString& path) {
  QMap<QString, QStringList> result;
  const Json& entries = optionalMap(value, path);
  for (auto entry = entries.MemberBegin(); entry != entries.MemberEnd(); ++entry) {
    const QString key = textOf(entry->name);
    const QString place = keyed(path, key);
    const Json& values = array(&entry->value, place);
    QStringList texts;
    for (int index = 0; index < count(values); ++index) {
      texts << text(&at(values, index), element(place, index));
    }
    result.insert(key, texts);
  }
  return result;
}

QStringList readGroups(const Json* value, const QString& path) {
  QStringList result;
  if (value == nullptr) {
    return result;
  }
  const Json& entries = array(value, path);
  for (int index = 0; index < count(entries); ++index) {
    const QString group = name(&at(entries, index), element(path, index));
    if (result.contains(group)) {
      wrongShape(element(path, index), QStringLiteral("a group not named before"));
    }
    result << group;
  }
  return result;
}

PropertyValues readProperties(const Json* value, const QString& path) {
  PropertyValues result;
  const Json& entries = optionalMap(value, path);
  for (auto entry = entries.MemberBegin(); entry != entries.MemberEnd(); ++entry) {
    const QString key = textOf(entry->name);
    const QString place = keyed(path, key);
    if (!fitsEightBit(key)) {
      wrongShape(place, QStringLiteral("a property name of Latin-1 characters only"));
    }
    result[toEightBit(key)] = propertyValue(entry->value, place);
  }
  return result;
}

VariableRecord readVariable(const Json& value, const QString& place,
                            const std::vector<DataTypeInfo>& types) {
  const Json& entry = object(&value, place, {"name", "dataType", "groups", "properties"});
  VariableRecord variable;
  variable.name = name(find(entry, "name"), member(place, "name"));
  variable.dataType = text(find(entry, "dataType"), member(place, "dataType"));
  if (!DataTypeTable(types).handleOf(variable.dataType)) {
    wrongShape(member(place, "dataType"), QStringLiteral("the name of one of the dataTypes"));
  }
  variable.groups = readGroups(find(entry, "groups"), member(place, "groups"));
  variable.properties = readProperties(find(entry, "properties"), member(place, "properties"));
  return variable;
}

VariablesDocument readDocument(const Json& root) {
  const Json& top = object(&root, QString(), {"dataTypes", "enumerations", "variables"});
  VariablesDocument document;
  document.dataTypes = readDataTypes(find(top, "dataTypes"), "dataTypes");
  document.enumerations = readEnumerations(find(top, "enumerations"), "enumerations");
  const Json& variables = array(find(top, "variables"), "variables");
  QSet<QString> seen;
  for (int index = 0; index < count(variables); ++index) {
    const QString place = element("variables", index);
    VariableRecord variable = readVariable(at(variables, index), place, document.dataTypes);
    if (seen.contains(variable.name)) {
      wrongShape(member(place, "name"), QStringLiteral("a name no other variable has"));
    }
    seen.insert(variable.name);
    document.variables.push_back(std::move(variable));
  }
  return document;
}

// Every member as written, a key named twice too, so that the reading can
// refuse it; numbers to the last bit; no limit of nesting on the stack.
bool parseTree(const QByteArray& json, rapidjson::Document& tree) {
  constexpr unsigned kFlags = rapidjson::kParseFullPrecisionFlag | rapidjson::kParseIterativeFlag |
                              rapidjson::kParseValidateEncodingFlag;
  tree.Parse<kFlags>(json.constData(), static_cast<std::size_t>(json.size()));
  return !tree.HasParseError();
}

// RapidJSON's own words, as the rest of a sentence: "missing a comma or '}'
// after an object member".
QString syntaxError(const rapidjson::Document& tree) {
  QString words = QString::fromUtf8(rapidjson::GetParseError_En(tree.GetParseError()));
  if (words.endsWith(QLatin1Char('.'))) {
    words.chop(1);
  }
  if (!words.isEmpty()) {
    words[0] = words[0].toLower();
  }
  return words;
}

}  // namespace

VariablesDocument VariablesFile::read(const QString& path, FileState* seen) {
  return parse(FileAccess::readRegular(path, kSizeLimit, seen), path);
}

VariablesDocument VariablesFile::parse(const QByteArray& json, const QString& origin) {
  rapidjson::Document tree;
  if (!parseTree(json, tree)) {
    throw PreviewError(QStringLiteral("%1: not valid JSON at offset %2: %3")
                           .arg(origin)
                           .arg(tree.GetErrorOffset())
                           .arg(syntaxError(tree)),
                       PreviewError::kFileStatus);
  }
  try {
    VariablesDocument document = readDocument(tree);
    document.source = json;
    return document;
  } catch (const ShapeError& shape) {
    const QString place = shape.path.isEmpty() ? QStringLiteral("the top level") : shape.path;
    throw PreviewError(QStringLiteral("%1: %2: %3").arg(origin, place, shape.complaint),
                       PreviewError::kFileStatus);
  }
}

QByteArray VariablesFile::toJson(const VariablesDocument& document) {
  rapidjson::Document tree;
  if (!document.source.isEmpty() && parseTree(document.source, tree)) {
    try {
      const VariablesDocument read = readDocument(tree);
      return VariablesTree::patched(tree, read, document);
    } catch (const ShapeError&) {
      // A source that is no variables file gives no order to keep.
    }
  }
  return VariablesTree::fresh(document);
}

bool VariablesFile::holds(const QString& path, const VariablesDocument& document) {
  try {
    return VariablesFile::read(path).sameAs(document);
  } catch (const PreviewError&) {
    return false;
  }
}

}  // namespace zu::preview
