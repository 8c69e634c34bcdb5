/*
 * Builds a rapidjson tree from a document and prints it. Small functions each turn one kind of
 * value into a node, from the whole lists down to a single property, and hand it to the level
 * above. They share the allocator of the one tree, so the nodes must not outlive it. Members are
 * printed in the order they were added.
 */
#include "tests/preview/support/VariablesTree.h"

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cmath>

#include "preview/disk/PreviewError.h"
#include "preview/text/HostText.h"
#include "preview/text/ValueText.h"

namespace zu::testing {

using namespace preview;

namespace {

const char* const kDoubleKey = "double";

using Json = rapidjson::Value;
using Allocator = rapidjson::Document::AllocatorType;

Json textValue(const QString& text, Allocator& allocator) {
  const QByteArray utf8 = text.toUtf8();
  // Passing the allocator makes the node copy the characters, which it must, since utf8 ends with
  // this function. The explicit size keeps a text with a zero character whole.
  return Json(utf8.constData(), static_cast<rapidjson::SizeType>(utf8.size()), allocator);
}

Json propertyValue(const PropertyValue& value, Allocator& allocator) {
  if (const bool* flag = std::get_if<bool>(&value)) {
    return Json(*flag);
  }
  if (const std::string* stored = std::get_if<std::string>(&value)) {
    // The stored bytes are no UTF-8, so they become a QString first: the byte fc, for example,
    // ends up as the two bytes c3 bc.
    return textValue(fromEightBit(*stored), allocator);
  }
  // The last alternative is taken without a test; std::get throws if value holds anything but a
  // double.
  const double number = std::get<double>(value);
  // By default rapidjson's writer refuses infinities and NaN, so a bare one would make text raise
  // its error.
  if (std::isfinite(number)) {
    return Json(number);
  }
  Json tagged(rapidjson::kObjectType);
  // StringRef stores the pointer without a copy, which works because the literal behind kDoubleKey
  // lives as long as the program.
  tagged.AddMember(rapidjson::StringRef(kDoubleKey),
                   textValue(ValueText::ofDouble(number), allocator), allocator);
  return tagged;
}

// An array of one entry per item, as make builds it.
template <typename Items, typename Make>
Json arrayOf(const Items& items, Make make, Allocator& allocator) {
  Json result(rapidjson::kArrayType);
  for (const auto& item : items) {
    // PushBack takes the new node over rather than copying it, so the entries keep the order of
    // items.
    result.PushBack(make(item, allocator), allocator);
  }
  return result;
}

Json textsValue(const QStringList& texts, Allocator& allocator) {
  return arrayOf(texts, textValue, allocator);
}

Json propertiesValue(const PropertyValues& values, Allocator& allocator) {
  Json result(rapidjson::kObjectType);
  for (const auto& [name, value] : values) {
    result.AddMember(textValue(fromEightBit(name), allocator), propertyValue(value, allocator),
                     allocator);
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
  // QMap iterates by ascending key, so the enumerations come out sorted, however they were
  // inserted.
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

QByteArray text(const rapidjson::Document& tree) {
  rapidjson::StringBuffer buffer;
  rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
  // Accept returns false once the writer refuses a value; raising here keeps a half-written buffer
  // from being returned.
  if (!tree.Accept(writer)) {
    throw PreviewError(QStringLiteral("the JSON writer stopped before the end of the document"),
                       PreviewError::kFileStatus);
  }
  // The writer ends at the closing brace, so the final newline is added here.
  return QByteArray(buffer.GetString(), static_cast<int>(buffer.GetSize())) + '\n';
}

}  // namespace

QByteArray VariablesTree::fresh(const VariablesDocument& document) {
  // The root has to start as an object, because a default Document is null and AddMember needs an
  // object.
  rapidjson::Document tree(rapidjson::kObjectType);
  Allocator& allocator = tree.GetAllocator();
  tree.AddMember("dataTypes", dataTypesValue(document.dataTypes, allocator), allocator);
  tree.AddMember("enumerations", enumerationsValue(document.enumerations, allocator), allocator);
  tree.AddMember("variables", variablesValue(document.variables, allocator), allocator);
  return text(tree);
}

}  // namespace zu::testing
