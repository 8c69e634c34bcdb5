// The variables file's save under libFuzzer. The input is a file and, at its
// end, the changes to make: its last byte counts the change bytes before it,
// three a change (what, which variable, a value). For every file the reader
// takes, the saved text must read back as exactly the changed document, and
// every byte outside the changed variables must be the input's own; saved a
// variable at a time, each change taken into the text before the next, the
// file must get the same text, and each variable read from it as changed.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>

#include "preview/disk/PreviewError.h"
#include "preview/text/JsonNode.h"
#include "preview/text/VariablesReader.h"
#include "preview/text/VariablesText.h"
#include "tests/preview/support/VariablesFile.h"

namespace {

using zu::preview::JsonNode;
using zu::preview::PreviewError;
using zu::preview::PropertyValue;
using zu::preview::PropertyValues;
using zu::preview::VariableRecord;
using zu::preview::VariablesReader;
using zu::preview::VariablesText;
using zu::testing::VariablesDocument;
using zu::testing::VariablesFile;

// A value for the property from the byte: of its own type where it has one.
PropertyValue changedValue(const PropertyValue& was, std::uint8_t value) {
  if (const bool* flag = std::get_if<bool>(&was)) {
    return !*flag;
  }
  if (std::holds_alternative<std::string>(was)) {
    return std::string("t\"\\\n") + static_cast<char>(value);
  }
  switch (value % 4) {
    case 0:
      return value * 0.1 - 12.5;
    case 1:
      return value % 8 == 1 ? std::nan("") : HUGE_VAL;
    case 2:
      return -0.0;
    default:
      return 1e300 * value;
  }
}

PropertyValues::iterator nth(PropertyValues& properties, std::uint8_t index) {
  auto entry = properties.begin();
  std::advance(entry, index % properties.size());
  return entry;
}

void change(VariablesDocument& document, std::uint8_t what, std::uint8_t which,
            std::uint8_t value) {
  VariableRecord& variable = document.variables[which % document.variables.size()];
  PropertyValues& properties = variable.properties;
  switch (what % 5) {
    case 0:
      if (!properties.empty()) {
        auto entry = nth(properties, value);
        entry->second = changedValue(entry->second, value);
      }
      break;
    case 1:
      properties["Z:" + std::to_string(value)] =
          value % 2 ? PropertyValue(value / 7.0) : PropertyValue(value % 3 == 0);
      break;
    case 2:
      if (!properties.empty()) {
        properties.erase(nth(properties, value));
      }
      break;
    case 3:
      variable.dataType = document.dataTypes[value % document.dataTypes.size()].name;
      break;
    default:
      if (variable.groups.removeAll("Logging") == 0) {
        variable.groups << "Logging";
      }
      if (value % 2) {
        variable.groups << QStringLiteral("G%1").arg(value);
        variable.groups.removeDuplicates();
      }
  }
}

// The text with every changed variable's object cut out.
QByteArray outside(const QByteArray& text, const std::set<std::size_t>& changed) {
  QByteArray kept;
  std::size_t copied = 0;
  VariablesReader::read(
      text, "outside", [&](std::size_t index, VariableRecord&&, const JsonNode& node) {
        if (changed.count(index) != 0) {
          kept +=
              text.mid(static_cast<qsizetype>(copied), static_cast<qsizetype>(node.begin - copied));
          kept += '#';
          copied = node.end;
        }
      });
  return kept + text.mid(static_cast<qsizetype>(copied));
}

// Each variable saved in turn into the text, as a run without a window saves
// them: the text ends as saved, and every variable reads back as meant.
bool savedInTurn(const QByteArray& file, const VariablesDocument& document,
                 const QByteArray& saved) {
  VariablesText text(file, "fuzz");
  for (std::size_t index = 0; index < text.count(); ++index) {
    const VariableRecord& meant = document.variables[index];
    const VariablesText::Edits edits{{index, text.editsTo(index, meant)}};
    if (!text.readsBack(index, edits.at(index), meant)) {
      return false;
    }
    text.takeEdited(text.edited(edits), edits);
  }
  if (text.bytes() != saved) {
    return false;
  }
  for (std::size_t index = 0; index < text.count(); ++index) {
    if (!text.variable(index).sameAs(document.variables[index])) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  const std::size_t changeBytes = std::min<std::size_t>(data[size - 1], size - 1) / 3 * 3;
  const std::size_t fileSize = size - 1 - changeBytes;
  const QByteArray file(reinterpret_cast<const char*>(data), static_cast<qsizetype>(fileSize));
  VariablesDocument document;
  try {
    document = VariablesFile::parse(file, "fuzz");
  } catch (const PreviewError&) {
    return 0;
  }
  std::set<std::size_t> changed;
  if (!document.variables.empty()) {
    for (std::size_t at = fileSize; at < size - 1; at += 3) {
      change(document, data[at], data[at + 1], data[at + 2]);
      changed.insert(data[at + 1] % document.variables.size());
    }
  }
  const QByteArray saved = VariablesFile::toJson(document);
  if (!VariablesFile::parse(saved, "saved").sameAs(document)) {
    std::abort();
  }
  if (outside(saved, changed) != outside(file, changed)) {
    std::abort();
  }
  if (!savedInTurn(file, document, saved)) {
    std::abort();
  }
  return 0;
}
