#include "preview/text/VariablesReader.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "preview/disk/PreviewError.h"
#include "preview/text/HostText.h"
#include "preview/text/JsonReader.h"
#include "preview/text/NumberText.h"
#include "preview/text/ValueText.h"

namespace zu::preview {

namespace {

using Json = JsonNode;
// A value of the wrong shape: where it is and what is wrong there.
using ShapeError = JsonReader::PlaceError;

const char* const kDoubleKey = "double";

[[noreturn]] void wrongShape(const QString& path, const QString& expected) {
  throw ShapeError{path, QStringLiteral("expected ") + expected};
}

QString textOf(const std::string& text) { return JsonNode::textOf(text); }

QString quoted(const QString& key) { return ValueText::quoted(key); }

QString member(const QString& path, const QString& key) {
  return JsonReader::memberPlace(path, key, false);
}

QString element(const QString& path, std::size_t index) {
  return JsonReader::elementPlace(path, index);
}

QString keyed(const QString& path, const QString& key) {
  return JsonReader::memberPlace(path, key, true);
}

// The member's value; null when absent.
const Json* find(const Json& object, const char* key) { return object.member(key); }

// An object that names each of its keys once.
const Json& map(const Json* value, const QString& path) {
  if (value == nullptr || !value->isObject()) {
    wrongShape(path, QStringLiteral("an object"));
  }
  // Not a QSet: Qt's hash inserts are noexcept (see Reading).
  std::set<QString> seen;
  for (const Json& entry : value->children) {
    if (!seen.insert(textOf(entry.key)).second) {
      throw ShapeError{path, quoted(textOf(entry.key)) + QStringLiteral(" appears twice")};
    }
  }
  return *value;
}

const Json& object(const Json* value, const QString& path, const QStringList& allowedKeys) {
  const Json& result = map(value, path);
  for (const Json& entry : result.children) {
    const QString key = textOf(entry.key);
    if (!allowedKeys.contains(key)) {
      wrongShape(member(path, key), QStringLiteral("one of: ") + allowedKeys.join(", "));
    }
  }
  return result;
}

// An object whose keys are names of the file's own choosing; absent is empty.
const Json& optionalMap(const Json* value, const QString& path) {
  static const Json empty{Json::Kind::Object, 0, 0, {}, {}, 0, 0, {}};
  return value == nullptr ? empty : map(value, path);
}

const Json& array(const Json* value, const QString& path) {
  if (value == nullptr || !value->isArray()) {
    wrongShape(path, QStringLiteral("an array"));
  }
  return *value;
}

QString text(const Json* value, const QString& path) {
  if (value == nullptr || !value->isString()) {
    wrongShape(path, QStringLiteral("a text"));
  }
  return textOf(value->text);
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

double number(const Json& value, const QString& path) {
  const std::optional<double> converted = NumberText::toDouble(value.text);
  if (!converted) {
    throw ShapeError{path, QStringLiteral("a number outside the range of a double")};
  }
  return *converted;
}

int integer(const Json* value, const QString& path) {
  const double whole = value != nullptr && value->isNumber() ? number(*value, path) : 0.5;
  if (whole != std::floor(whole) || whole < std::numeric_limits<int>::min() ||
      whole > std::numeric_limits<int>::max()) {
    wrongShape(path, QStringLiteral("a whole number from %1 to %2")
                         .arg(QString::number(std::numeric_limits<int>::min()),
                              QString::number(std::numeric_limits<int>::max())));
  }
  return static_cast<int>(whole);
}

bool boolean(const Json* value, const QString& path) {
  if (value == nullptr || !value->isBool()) {
    wrongShape(path, QStringLiteral("true or false"));
  }
  return value->kind == Json::Kind::True;
}

double nonFinite(const Json& holder, const QString& path) {
  const Json* spelledValue = find(holder, kDoubleKey);
  const QString spelled = spelledValue->isString() ? textOf(spelledValue->text) : QString();
  if (spelled == QLatin1String("nan")) return std::numeric_limits<double>::quiet_NaN();
  if (spelled == QLatin1String("inf")) return std::numeric_limits<double>::infinity();
  if (spelled == QLatin1String("-inf")) return -std::numeric_limits<double>::infinity();
  wrongShape(member(path, kDoubleKey), QStringLiteral("\"nan\", \"inf\" or \"-inf\""));
}

PropertyValue propertyValue(const Json& value, const QString& path) {
  if (value.isBool()) {
    return value.kind == Json::Kind::True;
  }
  if (value.isNumber()) {
    return number(value, path);
  }
  if (value.isString()) {
    return toEightBit(eightBitText(&value, path));
  }
  if (value.isObject() && map(&value, path).children.size() == 1 &&
      find(value, kDoubleKey) != nullptr) {
    return nonFinite(value, path);
  }
  wrongShape(path, QStringLiteral("true, false, a number, a text or {\"double\": \"nan\"}"));
}

std::vector<DataTypeInfo> readDataTypes(const Json* value, const QString& path) {
  std::vector<DataTypeInfo> result;
  std::set<QString> seen;
  const Json& entries = array(value, path);
  for (std::size_t index = 0; index < entries.children.size(); ++index) {
    const QString place = element(path, index);
    const Json& entry = object(&entries.children[index], place, {"name", "kind", "customOnly"});
    DataTypeInfo info;
    info.name = name(find(entry, "name"), member(place, "name"));
    if (!seen.insert(info.name).second) {
      wrongShape(member(place, "name"), QStringLiteral("a name no other data type has"));
    }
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
  for (const Json& entry : optionalMap(value, path).children) {
    const QString key = textOf(entry.key);
    const QString place = keyed(path, key);
    const Json& values = array(&entry, place);
    QStringList texts;
    for (std::size_t index = 0; index < values.children.size(); ++index) {
      texts << text(&values.children[index], element(place, index));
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
  for (std::size_t index = 0; index < entries.children.size(); ++index) {
    const QString group = name(&entries.children[index], element(path, index));
    if (result.contains(group)) {
      wrongShape(element(path, index), QStringLiteral("a group not named before"));
    }
    result << group;
  }
  return result;
}

PropertyValues readProperties(const Json* value, const QString& path) {
  PropertyValues result;
  for (const Json& entry : optionalMap(value, path).children) {
    const QString key = textOf(entry.key);
    const QString place = keyed(path, key);
    if (!fitsEightBit(key)) {
      wrongShape(place, QStringLiteral("a property name of Latin-1 characters only"));
    }
    result[toEightBit(key)] = propertyValue(entry, place);
  }
  return result;
}

// The data type is checked once the file's data types are known, which may
// stand after the variables.
VariableRecord readVariable(const Json& value, const QString& place) {
  const Json& entry = object(&value, place, {"name", "dataType", "groups", "properties"});
  VariableRecord variable;
  variable.name = name(find(entry, "name"), member(place, "name"));
  variable.dataType = text(find(entry, "dataType"), member(place, "dataType"));
  variable.groups = readGroups(find(entry, "groups"), member(place, "groups"));
  variable.properties = readProperties(find(entry, "properties"), member(place, "properties"));
  return variable;
}

// Reads each variable as it ends, and what stands around them at the end.
// Per variable it keeps only what the checks at the end need, as little as
// it can, so that reading a plant's million variables one by one holds
// little beside the text: a view of the name, and the data types named.
class Reading {
 public:
  Reading(const QByteArray& json, const VariablesReader::VariableSink& sink)
      : json(json), sink(sink) {}

  // The header as the members before the variables give it, where they give
  // all of it; a fault there is told at the end, as it would be otherwise.
  static void tellEarly(const Json& before, const VariablesReader::HeaderSink& early) {
    const Json* types = find(before, "dataTypes");
    const Json* enumerations = find(before, "enumerations");
    if (!early || types == nullptr || enumerations == nullptr) {
      return;
    }
    VariablesReader::Header header;
    try {
      header.dataTypes = readDataTypes(types, "dataTypes");
      header.enumerations = readEnumerations(enumerations, "enumerations");
    } catch (const ShapeError&) {
      return;
    }
    early(header);
  }

  void take(std::size_t index, const Json& node) {
    const QString place = element("variables", index);
    VariableRecord variable = readVariable(node, place);
    shareNames(variable);
    if (!names.insert(nameBytes(*find(node, "name"))).second) {
      wrongShape(member(place, "name"), QStringLiteral("a name no other variable has"));
    }
    firstUse.emplace(variable.dataType, index);
    ++count;
    sink(index, std::move(variable), node);
  }

  VariablesReader::Header finish(const Json& root) const {
    const Json& top = object(&root, QString(), {"dataTypes", "enumerations", "variables"});
    VariablesReader::Header header;
    header.dataTypes = readDataTypes(find(top, "dataTypes"), "dataTypes");
    header.enumerations = readEnumerations(find(top, "enumerations"), "enumerations");
    array(find(top, "variables"), "variables");
    const DataTypeTable table(header.dataTypes);
    std::size_t firstUnknown = count;
    for (const auto& [type, first] : firstUse) {
      if (!table.handleOf(type)) {
        firstUnknown = std::min(firstUnknown, first);
      }
    }
    if (firstUnknown < count) {
      wrongShape(member(element("variables", firstUnknown), "dataType"),
                 QStringLiteral("the name of one of the dataTypes"));
    }
    header.variableCount = count;
    return header;
  }

 private:
  // The data type and groups as the first variable that named them spelt
  // them: a plant's many variables name few of them, and hold each once.
  void shareNames(VariableRecord& variable) {
    variable.dataType = shared(variable.dataType);
    for (QString& group : variable.groups) {
      group = shared(group);
    }
  }

  QString shared(const QString& text) { return *spellings.insert(text).first; }

  // The name's UTF-8 bytes: a view of the text where it stands there as it
  // reads (an escape is always longer than what it stands for), else a copy.
  // Names are Latin-1, so that two names are the same exactly when their
  // bytes are.
  std::string_view nameBytes(const Json& name) {
    const std::size_t spelt = name.end - name.begin - 2;
    if (spelt == name.text.size()) {
      return std::string_view(json.constData() + name.begin + 1, spelt);
    }
    return escapedNames.emplace_back(name.text);
  }

  const QByteArray& json;
  const VariablesReader::VariableSink& sink;
  std::unordered_set<std::string_view> names;
  std::deque<std::string> escapedNames;
  // Standard containers, not Qt's: Qt's hash inserts are noexcept, so that
  // running out of memory in one would end the program rather than the read.
  std::unordered_set<QString> spellings;
  // Each data type named, with the first variable that named it.
  std::unordered_map<QString, std::size_t> firstUse;
  std::size_t count = 0;
};

}  // namespace

namespace {

// What reading raises, as the preview tells it: the origin, and the place.
template <typename Read>
auto withPlace(const QString& origin, const Read& read) {
  try {
    return read();
  } catch (const JsonReader::SyntaxError& syntax) {
    throw PreviewError(QStringLiteral("%1: not valid JSON at offset %2: %3")
                           .arg(origin, QString::number(syntax.offset), syntax.words),
                       PreviewError::kFileStatus);
  } catch (const ShapeError& shape) {
    const QString place = shape.place.isEmpty() ? QStringLiteral("the top level") : shape.place;
    throw PreviewError(QStringLiteral("%1: %2: %3").arg(origin, place, shape.complaint),
                       PreviewError::kFileStatus);
  }
}

}  // namespace

VariablesReader::Header VariablesReader::read(const QByteArray& json, const QString& origin,
                                              const VariableSink& sink, const HeaderSink& early) {
  return withPlace(origin, [&] {
    Reading reading(json, sink);
    const Json root = JsonReader::read(
        json, "variables",
        [&reading](std::size_t index, const Json& node) { reading.take(index, node); },
        [&early](const Json& before) { Reading::tellEarly(before, early); });
    return reading.finish(root);
  });
}

bool VariablesReader::readsAs(const QByteArray& json, const Header& expected,
                              const VariableMatch& matches) {
  bool same = true;
  try {
    const Header header = read(
        json, QString(), [&](std::size_t index, VariableRecord&& variable, const JsonNode& node) {
          same = same && index < expected.variableCount && matches(index, variable, node);
        });
    return same && header.variableCount == expected.variableCount &&
           DataTypeTable(header.dataTypes).sameAs(expected.dataTypes) &&
           header.enumerations == expected.enumerations;
  } catch (const PreviewError&) {
    return false;
  }
}

VariableRecord VariablesReader::readOne(const QByteArray& element, const QString& origin,
                                        JsonNode* node) {
  return withPlace(origin, [&] {
    JsonNode read = JsonReader::read(element, nullptr, {});
    VariableRecord variable = readVariable(read, {});
    if (node != nullptr) {
      *node = std::move(read);
    }
    return variable;
  });
}

}  // namespace zu::preview
