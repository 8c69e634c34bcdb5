/*
 * Turns a document into a RapidJSON tree, or brings an existing tree up to date, and prints it as
 * indented JSON. Small builders make nodes for strings, values and lists, which nest into records
 * and then into the three top-level sections. The nodes take their memory from the allocator of
 * the tree they end up in, so they must not outlive it. A fresh tree gets all its sections built;
 * a patched one is changed only where two documents differ, the first of which has to describe the
 * tree as it stands.
 */
#include "preview/file/VariablesTree.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cmath>

#include "preview/file/HostText.h"

namespace zu::preview {

const char* const VariablesTree::kDoubleKey = "double";

namespace {

using Json = rapidjson::Value;
using Allocator = rapidjson::Document::AllocatorType;

Json textValue(const QString& text, Allocator& allocator) {
  const QByteArray utf8 = text.toUtf8();
  // Passing the allocator makes RapidJSON copy the bytes, which is needed because utf8 dies on
  // return. The explicit length keeps a NUL inside the text.
  return Json(utf8.constData(), static_cast<rapidjson::SizeType>(utf8.size()), allocator);
}

Json propertyValue(const PropertyValue& value, Allocator& allocator) {
  if (const bool* flag = std::get_if<bool>(&value)) {
    return Json(*flag);
  }
  if (const std::string* stored = std::get_if<std::string>(&value)) {
    return textValue(fromEightBit(*stored), allocator);
  }
  const double number = std::get<double>(value);
  // JSON has no number for NaN or the infinities, so these become a tagged object: minus infinity
  // is written as {"double": "-inf"}.
  if (std::isfinite(number)) {
    return Json(number);
  }
  // NaN is tested first, since NaN > 0 is false and would otherwise come out as "-inf".
  const char* spelled = std::isnan(number) ? "nan" : number > 0 ? "inf" : "-inf";
  Json tagged(rapidjson::kObjectType);
  // StringRef keeps only the pointer, which is enough for these constants as they outlive any
  // tree.
  tagged.AddMember(rapidjson::StringRef(VariablesTree::kDoubleKey), rapidjson::StringRef(spelled),
                   allocator);
  return tagged;
}

Json textsValue(const QStringList& texts, Allocator& allocator) {
  Json result(rapidjson::kArrayType);
  for (const QString& text : texts) {
    result.PushBack(textValue(text, allocator), allocator);
  }
  return result;
}

Json propertiesValue(const PropertyValues& values, Allocator& allocator) {
  Json result(rapidjson::kObjectType);
  for (const auto& [name, value] : values) {
    result.AddMember(textValue(fromEightBit(name), allocator), propertyValue(value, allocator),
                     allocator);
  }
  return result;
}

// An array of one entry per item, as make builds it.
template <typename Item, typename Make>
Json arrayOf(const std::vector<Item>& items, Make make, Allocator& allocator) {
  Json result(rapidjson::kArrayType);
  for (const Item& item : items) {
    // PushBack moves the new node into the array, so nothing is copied deeply.
    result.PushBack(make(item, allocator), allocator);
  }
  return result;
}

Json dataTypeValue(const DataTypeInfo& info, Allocator& allocator) {
  Json type(rapidjson::kObjectType);
  type.AddMember("name", textValue(info.name, allocator), allocator);
  type.AddMember("kind", info.kind, allocator);
  type.AddMember("customOnly", info.customOnly, allocator);
  return type;
}

Json dataTypesValue(const std::vector<DataTypeInfo>& types, Allocator& allocator) {
  return arrayOf(types, dataTypeValue, allocator);
}

Json enumerationsValue(const QMap<QString, QStringList>& enumerations, Allocator& allocator) {
  Json result(rapidjson::kObjectType);
  // QMap iterates in ascending key order, so the enumerations come out sorted by name.
  for (auto entry = enumerations.cbegin(); entry != enumerations.cend(); ++entry) {
    result.AddMember(textValue(entry.key(), allocator), textsValue(entry.value(), allocator),
                     allocator);
  }
  return result;
}

Json variableValue(const VariableRecord& variable, Allocator& allocator) {
  Json entry(rapidjson::kObjectType);
  entry.AddMember("name", textValue(variable.name, allocator), allocator);
  entry.AddMember("dataType", textValue(variable.dataType, allocator), allocator);
  entry.AddMember("groups", textsValue(variable.groups, allocator), allocator);
  entry.AddMember("properties", propertiesValue(variable.properties, allocator), allocator);
  return entry;
}

Json variablesValue(const std::vector<VariableRecord>& variables, Allocator& allocator) {
  return arrayOf(variables, variableValue, allocator);
}

// Replaces the member's value where it stands, or adds the member at the end.
void put(Json& object, const char* key, Json value, Allocator& allocator) {
  const auto found = object.FindMember(key);
  if (found != object.MemberEnd()) {
    // RapidJSON assignment moves the value, and the member keeps its place among its siblings.
    found->value = value;
  } else {
    // The key is not copied, so it has to outlive the tree; callers pass string literals.
    object.AddMember(rapidjson::StringRef(key), value, allocator);
  }
}

// Two passes: the first drops or updates the members present, the second appends the new ones.
// From {A: 1, B: 2} to {B: 3, C: 4}, A is erased, B gets 3 where it stands and C goes last. A
// member that stays must also be in was, or at throws std::out_of_range.
void patchProperties(Json& properties, const PropertyValues& was, const PropertyValues& now,
                     Allocator& allocator) {
  for (auto entry = properties.MemberBegin(); entry != properties.MemberEnd();) {
    const std::string name = toEightBit(VariablesTree::textOf(entry->name));
    const auto kept = now.find(name);
    if (kept == now.end()) {
      // EraseMember keeps the order of the rest and returns the member after the erased one, so
      // advancing again would skip it.
      entry = properties.EraseMember(entry);
      continue;
    }
    // An unchanged value keeps its node, and with it its spelling: an integer node 1 rebuilt from
    // a double would print as 1.0.
    if (!VariableRecord::sameValue(was.at(name), kept->second)) {
      entry->value = propertyValue(kept->second, allocator);
    }
    ++entry;
  }
  for (const auto& [name, value] : now) {
    if (was.count(name) == 0) {
      properties.AddMember(textValue(fromEightBit(name), allocator),
                           propertyValue(value, allocator), allocator);
    }
  }
}

// The name is not compared here: the caller has already found both records to have the same one.
void patchVariable(Json& variable, const VariableRecord& was, const VariableRecord& now,
                   Allocator& allocator) {
  if (now.dataType != was.dataType) {
    put(variable, "dataType", textValue(now.dataType, allocator), allocator);
  }
  if (now.groups != was.groups) {
    put(variable, "groups", textsValue(now.groups, allocator), allocator);
  }
  if (!VariableRecord::sameValues(was.properties, now.properties)) {
    // The subscript below requires the member to exist, so an entry without properties first gets
    // an empty object.
    if (!variable.HasMember("properties")) {
      variable.AddMember("properties", Json(rapidjson::kObjectType), allocator);
    }
    patchProperties(variable["properties"], was.properties, now.properties, allocator);
  }
}

bool sameNames(const std::vector<VariableRecord>& one, const std::vector<VariableRecord>& other) {
  // With both end iterators given, lists of different length are unequal too. Order counts: A, B
  // against B, A is a difference.
  return std::equal(
      one.begin(), one.end(), other.begin(), other.end(),
      [](const VariableRecord& a, const VariableRecord& b) { return a.name == b.name; });
}

QByteArray text(const rapidjson::Document& tree) {
  rapidjson::StringBuffer buffer;
  rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
  tree.Accept(writer);
  // The whole tree is laid out anew by the writer, so spacing from a parsed text does not survive;
  // a newline ends the result.
  return QByteArray(buffer.GetString(), static_cast<int>(buffer.GetSize())) + '\n';
}

}  // namespace

QString VariablesTree::textOf(const rapidjson::Value& text) {
  // The stored length is used, so a NUL inside the string does not cut it short. The value must be
  // a string.
  return QString::fromUtf8(text.GetString(), static_cast<int>(text.GetStringLength()));
}

QByteArray VariablesTree::fresh(const VariablesDocument& document) {
  rapidjson::Document tree(rapidjson::kObjectType);
  Allocator& allocator = tree.GetAllocator();
  tree.AddMember("dataTypes", dataTypesValue(document.dataTypes, allocator), allocator);
  tree.AddMember("enumerations", enumerationsValue(document.enumerations, allocator), allocator);
  tree.AddMember("variables", variablesValue(document.variables, allocator), allocator);
  return text(tree);
}

// Changes tree itself, section by section. read must hold what the tree holds, with its variables
// in the same order, since they are matched by index below.
QByteArray VariablesTree::patched(rapidjson::Document& tree, const VariablesDocument& read,
                                  const VariablesDocument& wanted) {
  Allocator& allocator = tree.GetAllocator();
  if (!VariablesDocument::sameDataTypes(read.dataTypes, wanted.dataTypes)) {
    put(tree, "dataTypes", dataTypesValue(wanted.dataTypes, allocator), allocator);
  }
  if (read.enumerations != wanted.enumerations) {
    put(tree, "enumerations", enumerationsValue(wanted.enumerations, allocator), allocator);
  }
  // After an addition, removal, renaming or reordering the indexes no longer pair up: without the
  // first of three variables, index 0 would set the second against the first. The array is then
  // rebuilt from the records, which drops any member of an entry that a record does not hold.
  if (!sameNames(read.variables, wanted.variables)) {
    put(tree, "variables", variablesValue(wanted.variables, allocator), allocator);
    return text(tree);
  }
  // Equal names imply equal counts, so one index fits the tree's array and both lists.
  Json& variables = tree["variables"];
  for (std::size_t index = 0; index < wanted.variables.size(); ++index) {
    patchVariable(variables[static_cast<rapidjson::SizeType>(index)], read.variables[index],
                  wanted.variables[index], allocator);
  }
  return text(tree);
}

}  // namespace zu::preview
