/*
 * Turns JSON text into a document and back. Parsing keeps the text as the document's source.
 * Writing goes back to that source while it still lists the same variables and edits only what
 * changed, and otherwise builds the text anew.
 */
#include "tests/preview/support/VariablesFile.h"

#include "preview/disk/FileAccess.h"
#include "preview/text/VariablesReader.h"
#include "preview/text/VariablesText.h"
#include "tests/preview/support/VariablesTree.h"

namespace zu::testing {

using preview::FileAccess;
using preview::JsonNode;
using preview::VariableRecord;
using preview::VariablesReader;
using preview::VariablesText;

namespace {

// The text holds the document's data types, enumerations and variables by
// name, in its order: only their settings may differ.
bool sameList(const VariablesText& text, const VariablesDocument& document) {
  // The counts must agree before the loop runs, because it indexes the document's variables up to
  // the text's count.
  if (!VariablesDocument::sameDataTypes(text.header().dataTypes, document.dataTypes) ||
      text.header().enumerations != document.enumerations ||
      text.count() != document.variables.size()) {
    return false;
  }
  for (std::size_t index = 0; index < text.count(); ++index) {
    if (text.name(index) != document.variables[index].name) {
      return false;
    }
  }
  return true;
}

}  // namespace

VariablesDocument VariablesFile::read(const QString& path, preview::FileState* seen) {
  return parse(FileAccess::readRegular(path, FileAccess::kSizeLimit, seen), path);
}

VariablesDocument VariablesFile::parse(const QByteArray& json, const QString& origin) {
  VariablesDocument document;
  // The callback fills the variables while the reader runs; the data types and enumerations come
  // only with the returned header.
  VariablesReader::Header header = VariablesReader::read(
      json, origin, [&document](std::size_t, VariableRecord&& variable, const JsonNode&) {
        document.variables.push_back(std::move(variable));
      });
  document.dataTypes = std::move(header.dataTypes);
  document.enumerations = std::move(header.enumerations);
  document.source = json;
  return document;
}

QByteArray VariablesFile::toJson(const VariablesDocument& document) {
  if (document.source.isEmpty()) {
    return VariablesTree::fresh(document);
  }
  const VariablesText text(document.source, QStringLiteral("the document's source"));
  // A renamed or reordered variable fails this check and gets a fresh text, while a changed
  // property value passes and becomes an edit below.
  if (!sameList(text, document)) {
    return VariablesTree::fresh(document);
  }
  VariablesText::Edits edits;
  for (std::size_t index = 0; index < document.variables.size(); ++index) {
    preview::SourceEdits own = text.editsTo(index, document.variables[index]);
    // Only variables that differ get an entry, so the map is sparse and keyed by the variable's
    // index.
    if (!own.empty()) {
      edits.emplace(index, std::move(own));
    }
  }
  return text.edited(edits);
}

std::function<std::optional<QByteArray>()> VariablesFile::textOf(VariablesDocument document) {
  // The closure owns the document, so it outlives the caller's copy, and it builds the text again
  // at each call.
  return
      [document = std::move(document)]() -> std::optional<QByteArray> { return toJson(document); };
}

bool VariablesFile::readsAs(const QByteArray& json, const VariablesDocument& document) {
  return VariablesReader::readsAs(
      json, {document.dataTypes, document.enumerations, document.variables.size()},
      [&](std::size_t index, const VariableRecord& variable, const JsonNode&) {
        return variable.sameAs(document.variables[index]);
      });
}

}  // namespace zu::testing
