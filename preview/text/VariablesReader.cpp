#include "preview/text/VariablesReader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <iterator>
#include <limits>
#include <set>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "preview/disk/PreviewError.h"
#include "preview/text/HostText.h"
#include "preview/text/JsonPlace.h"
#include "preview/text/JsonReader.h"
#include "preview/text/NumberText.h"
#include "preview/text/ValueText.h"

namespace zu::preview {

namespace {

using Json = JsonNode;
using Place = JsonPlace;
// A value of the wrong shape: where it is and what is wrong there.
using ShapeError = JsonReader::PlaceError;

const char* const kDoubleKey = "double";

[[noreturn]] void wrongShape(const Place& place, const QString& expected) {
  throw ShapeError{place.text(), QStringLiteral("expected ") + expected};
}

QString textOf(const std::string& text) { return JsonNode::textOf(text); }

QString quoted(const QString& key) { return ValueText::quoted(key); }

// The member's value; null when absent.
const Json* find(const Json& object, const char* key) { return object.member(key); }

// Whether the decoded UTF-8 holds Latin-1 characters only: a character beyond
// U+00FF starts with a byte of 0xC4 or more, and every other byte is below.
bool bytesFitEightBit(const std::string& utf8) {
  return std::all_of(utf8.begin(), utf8.end(),
                     [](char byte) { return static_cast<unsigned char>(byte) < 0xC4; });
}

bool isAscii(const std::string& utf8) {
  return std::all_of(utf8.begin(), utf8.end(),
                     [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
}

// The host's 8-bit text of a decoded UTF-8 text that fits it, in text's own
// room: ASCII is already its own.
void eightBitInto(std::string& text, const std::string& utf8) {
  if (isAscii(utf8)) {
    text.assign(utf8);
  } else {
    text = toEightBit(textOf(utf8));
  }
}

std::string eightBitOf(const std::string& utf8) {
  std::string text;
  eightBitInto(text, utf8);
  return text;
}

// Whether a key stands twice among the members, the later one of which is
// named; keys are the same exactly when their UTF-8 bytes are. The few
// members of most objects are compared each with each.
const Json* keyTwice(const std::vector<Json>& members) {
  constexpr std::size_t kFew = 16;
  if (members.size() <= kFew) {
    for (auto entry = members.begin(); entry != members.end(); ++entry) {
      const auto same = [&entry](const Json& before) { return before.key == entry->key; };
      if (std::any_of(members.begin(), entry, same)) {
        return &*entry;
      }
    }
    return nullptr;
  }
  std::unordered_set<std::string_view> seen;
  for (const Json& entry : members) {
    if (!seen.insert(entry.key).second) {
      return &entry;
    }
  }
  return nullptr;
}

// An object that names each of its keys once.
const Json& map(const Json* value, const Place& place) {
  if (value == nullptr || !value->isObject()) {
    wrongShape(place, QStringLiteral("an object"));
  }
  if (const Json* twice = keyTwice(value->children)) {
    throw ShapeError{place.text(), quoted(textOf(twice->key)) + QStringLiteral(" appears twice")};
  }
  return *value;
}

// An object of those keys alone, each named once: its members in the order
// of the keys, null where absent.
template <std::size_t N>
std::array<const Json*, N> object(const Json* value, const Place& place,
                                  const std::string_view (&allowedKeys)[N]) {
  std::array<const Json*, N> members{};
  for (const Json& entry : map(value, place).children) {
    const auto allowed = std::find(std::begin(allowedKeys), std::end(allowedKeys), entry.key);
    if (allowed == std::end(allowedKeys)) {
      QStringList keys;
      for (const std::string_view key : allowedKeys) {
        keys << QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size()));
      }
      wrongShape(place.member(entry.key), QStringLiteral("one of: ") + keys.join(", "));
    }
    members[static_cast<std::size_t>(allowed - std::begin(allowedKeys))] = &entry;
  }
  return members;
}

// An object whose keys are names of the file's own choosing; absent is empty.
const Json& optionalMap(const Json* value, const Place& place) {
  static const Json empty{Json::Kind::Object, 0, 0, {}, {}, 0, 0, {}};
  return value == nullptr ? empty : map(value, place);
}

const Json& array(const Json* value, const Place& place) {
  if (value == nullptr || !value->isArray()) {
    wrongShape(place, QStringLiteral("an array"));
  }
  return *value;
}

// A text's decoded UTF-8.
const std::string& textBytes(const Json* value, const Place& place) {
  if (value == nullptr || !value->isString()) {
    wrongShape(place, QStringLiteral("a text"));
  }
  return value->text;
}

QString text(const Json* value, const Place& place) { return textOf(textBytes(value, place)); }

// Names and 8-bit values must survive the trip through the host's 8-bit texts.
const std::string& eightBitBytes(const Json* value, const Place& place) {
  const std::string& result = textBytes(value, place);
  if (!bytesFitEightBit(result)) {
    wrongShape(place, QStringLiteral("a text of Latin-1 characters only"));
  }
  return result;
}

const std::string& nameBytes(const Json* value, const Place& place) {
  const std::string& result = eightBitBytes(value, place);
  if (result.empty()) {
    wrongShape(place, QStringLiteral("a name that is not empty"));
  }
  return result;
}

QString name(const Json* value, const Place& place) { return textOf(nameBytes(value, place)); }

// A name into text, in the room text has where it is its own: most names
// are ASCII, a character a byte.
void nameInto(QString& text, const Json* value, const Place& place) {
  const std::string& utf8 = nameBytes(value, place);
  if (!isAscii(utf8)) {
    text = textOf(utf8);
    return;
  }
  text.resize(static_cast<int>(utf8.size()));
  std::transform(utf8.begin(), utf8.end(), text.begin(),
                 [](char byte) { return QLatin1Char(byte); });
}

double number(const Json& value, const Place& place) {
  const std::optional<double> converted = NumberText::toDouble(value.text);
  if (!converted) {
    throw ShapeError{place.text(), QStringLiteral("a number outside the range of a double")};
  }
  return *converted;
}

int integer(const Json* value, const Place& place) {
  const double whole = value != nullptr && value->isNumber() ? number(*value, place) : 0.5;
  if (whole != std::floor(whole) || whole < std::numeric_limits<int>::min() ||
      whole > std::numeric_limits<int>::max()) {
    wrongShape(place, QStringLiteral("a whole number from %1 to %2")
                          .arg(QString::number(std::numeric_limits<int>::min()),
                               QString::number(std::numeric_limits<int>::max())));
  }
  return static_cast<int>(whole);
}

bool boolean(const Json* value, const Place& place) {
  if (value == nullptr || !value->isBool()) {
    wrongShape(place, QStringLiteral("true or false"));
  }
  return value->kind == Json::Kind::True;
}

double nonFinite(const Json& holder, const Place& place) {
  const Json* spelledValue = find(holder, kDoubleKey);
  const std::string spelled = spelledValue->isString() ? spelledValue->text : std::string();
  if (spelled == "nan") return std::numeric_limits<double>::quiet_NaN();
  if (spelled == "inf") return std::numeric_limits<double>::infinity();
  if (spelled == "-inf") return -std::numeric_limits<double>::infinity();
  wrongShape(place.member(kDoubleKey), QStringLiteral("\"nan\", \"inf\" or \"-inf\""));
}

PropertyValue propertyValue(const Json& value, const Place& place) {
  if (value.isBool()) {
    return value.kind == Json::Kind::True;
  }
  if (value.isNumber()) {
    return number(value, place);
  }
  if (value.isString()) {
    return eightBitOf(eightBitBytes(&value, place));
  }
  if (value.isObject() && map(&value, place).children.size() == 1 &&
      find(value, kDoubleKey) != nullptr) {
    return nonFinite(value, place);
  }
  wrongShape(place, QStringLiteral("true, false, a number, a text or {\"double\": \"nan\"}"));
}

std::vector<DataTypeInfo> readDataTypes(const Json* value, const Place& path) {
  std::vector<DataTypeInfo> result;
  std::set<QString> seen;
  const Json& entries = array(value, path);
  for (std::size_t index = 0; index < entries.children.size(); ++index) {
    const Place place = path.element(index);
    const auto [nameValue, kind, customOnly] =
        object(&entries.children[index], place, {"name", "kind", "customOnly"});
    DataTypeInfo info;
    info.name = name(nameValue, place.member("name"));
    if (!seen.insert(info.name).second) {
      wrongShape(place.member("name"), QStringLiteral("a name no other data type has"));
    }
    info.kind = integer(kind, place.member("kind"));
    if (customOnly != nullptr) {
      info.customOnly = boolean(customOnly, place.member("customOnly"));
    }
    result.push_back(info);
  }
  return result;
}

QMap<QString, QStringList> readEnumerations(const Json* value, const Place& path) {
  QMap<QString, QStringList> result;
  for (const Json& entry : optionalMap(value, path).children) {
    const Place place = path.keyed(entry.key);
    const Json& values = array(&entry, place);
    QStringList texts;
    for (std::size_t index = 0; index < values.children.size(); ++index) {
      texts << text(&values.children[index], place.element(index));
    }
    result.insert(textOf(entry.key), texts);
  }
  return result;
}

// The texts that many variables name alike, data types and groups, each held
// once as the first variable that named it spelt it.
class Spellings {
 public:
  const QString& of(const std::string& utf8) {
    const auto found = texts.find(utf8);
    return found != texts.end() ? found->second : texts.emplace(utf8, textOf(utf8)).first->second;
  }

 private:
  // Not a QHash: Qt's hash inserts are noexcept (see Reading).
  std::unordered_map<std::string, QString> texts;
};

void readGroups(const Json* value, const Place& path, Spellings& spellings, QStringList& result) {
  result.clear();
  if (value == nullptr) {
    return;
  }
  const Json& entries = array(value, path);
  for (std::size_t index = 0; index < entries.children.size(); ++index) {
    const Place place = path.element(index);
    const QString& group = spellings.of(nameBytes(&entries.children[index], place));
    if (result.contains(group)) {
      wrongShape(place, QStringLiteral("a group not named before"));
    }
    result << group;
  }
}

// Into result, each of its nodes filled again while there is one: a plant's
// variables hold much the same properties.
void readProperties(const Json* value, const Place& path, PropertyValues& result) {
  PropertyValues last;
  last.swap(result);
  for (const Json& entry : optionalMap(value, path).children) {
    const Place place = path.keyed(entry.key);
    if (!bytesFitEightBit(entry.key)) {
      wrongShape(place, QStringLiteral("a property name of Latin-1 characters only"));
    }
    PropertyValue read = propertyValue(entry, place);
    // The map named each key once, and each Latin-1 text has one 8-bit text.
    if (last.empty()) {
      result.emplace(eightBitOf(entry.key), std::move(read));
      continue;
    }
    auto node = last.extract(last.begin());
    eightBitInto(node.key(), entry.key);
    node.mapped() = std::move(read);
    result.insert(std::move(node));
  }
}

// The data type is checked once the file's data types are known, which may
// stand after the variables.
// Into variable, in the room it has: a sink that does not keep what it is
// given leaves it to the next.
// Its name and data type, which the checks of the whole file need.
std::pair<const Json*, const Json*> readVariable(const Json& value, const Place& place,
                                                 Spellings& spellings, VariableRecord& variable) {
  const auto [nameValue, dataType, groups, properties] =
      object(&value, place, {"name", "dataType", "groups", "properties"});
  nameInto(variable.name, nameValue, place.member("name"));
  variable.dataType = spellings.of(textBytes(dataType, place.member("dataType")));
  readGroups(groups, place.member("groups"), spellings, variable.groups);
  readProperties(properties, place.member("properties"), variable.properties);
  return {nameValue, dataType};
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
    const Place top;
    VariablesReader::Header header;
    try {
      header.dataTypes = readDataTypes(types, top.member("dataTypes"));
      header.enumerations = readEnumerations(enumerations, top.member("enumerations"));
    } catch (const ShapeError&) {
      return;
    }
    early(header);
  }

  void take(std::size_t index, const Json& node) {
    const Place place = variables.element(index);
    const auto [nameValue, dataType] = readVariable(node, place, spellings, variable);
    const std::string_view name = nameBytes(*nameValue);
    names.push_back(Named{std::hash<std::string_view>()(name), names.size(), name, index});
    firstUse.try_emplace(dataType->text, index);
    ++count;
    sink(index, std::move(variable), node);
  }

  // The top-level value that read makes, raising first a name that a
  // variable before the place where it stopped named twice.
  template <typename Read>
  Json whole(const Read& read) {
    try {
      return read();
    } catch (...) {
      raiseNameTwice();
      throw;
    }
  }

  VariablesReader::Header finish(const Json& root) {
    raiseNameTwice();
    const auto [dataTypes, enumerations, streamed] =
        object(&root, topLevel, {"dataTypes", "enumerations", "variables"});
    VariablesReader::Header header;
    header.dataTypes = readDataTypes(dataTypes, topLevel.member("dataTypes"));
    header.enumerations = readEnumerations(enumerations, topLevel.member("enumerations"));
    array(streamed, variables);
    const DataTypeTable table(header.dataTypes);
    std::size_t firstUnknown = count;
    for (const auto& [type, first] : firstUse) {
      if (!table.handleOf(textOf(type))) {
        firstUnknown = std::min(firstUnknown, first);
      }
    }
    if (firstUnknown < count) {
      wrongShape(variables.element(firstUnknown).member("dataType"),
                 QStringLiteral("the name of one of the dataTypes"));
    }
    header.variableCount = count;
    return header;
  }

 private:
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

  // A variable named as one before it, checked once, when the read ends or
  // stops: a sort of the names by their hashes misses the cache far less
  // than a hash set's insert of each of a plant's million, and it takes no
  // room, which may have run out.
  void raiseNameTwice() {
    std::sort(names.begin(), names.end(),
              [](const Named& one, const Named& other) { return one.hash < other.hash; });
    const Named* first = nullptr;
    for (auto run = names.begin(); run != names.end();) {
      const auto end = std::find_if(run, names.end(),
                                    [run](const Named& other) { return other.hash != run->hash; });
      const Named* twice = firstNamedTwice(run, end);
      if (twice != nullptr && (first == nullptr || twice->order < first->order)) {
        first = twice;
      }
      run = end;
    }
    if (first != nullptr) {
      wrongShape(variables.element(first->index).member("name"),
                 QStringLiteral("a name no other variable has"));
    }
  }

  struct Named {
    std::size_t hash;
    std::size_t order;  // read before the others of greater order
    std::string_view name;
    std::size_t index;
  };
  using NamedAt = std::vector<Named>::iterator;

  // Among names of one hash: the first that one before it named as well;
  // null when none did.
  static const Named* firstNamedTwice(NamedAt begin, NamedAt end) {
    if (end - begin < 2) {
      return nullptr;
    }
    std::sort(begin, end, [](const Named& one, const Named& other) {
      return std::tie(one.name, one.order) < std::tie(other.name, other.order);
    });
    const Named* first = nullptr;
    for (auto at = begin + 1; at != end; ++at) {
      if (at->name == (at - 1)->name && (first == nullptr || at->order < first->order)) {
        first = &*at;
      }
    }
    return first;
  }

  const QByteArray& json;
  const VariablesReader::VariableSink& sink;
  const Place topLevel;
  const Place variables = topLevel.member("variables");
  // In the order read, until the check.
  std::vector<Named> names;
  std::deque<std::string> escapedNames;
  // Standard containers, not Qt's: Qt's hash inserts are noexcept, so that
  // running out of memory in one would end the program rather than the read.
  Spellings spellings;
  // The last variable read, or what its sink left of it.
  VariableRecord variable;
  // Each data type named, as its UTF-8, with the first variable that named it.
  std::unordered_map<std::string, std::size_t> firstUse;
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
    const Json root = reading.whole([&] {
      return JsonReader::read(
          json, "variables",
          [&reading](std::size_t index, const Json& node) { reading.take(index, node); },
          [&early](const Json& before) { Reading::tellEarly(before, early); });
    });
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
    Spellings spellings;
    VariableRecord variable;
    readVariable(read, Place(), spellings, variable);
    if (node != nullptr) {
      *node = std::move(read);
    }
    return variable;
  });
}

}  // namespace zu::preview
