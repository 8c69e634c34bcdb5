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

VariablesDocument VariablesFile::read(const QString& path) {
  return parse(FileAccess::readRegular(path, FileAccess::kSizeLimit), path);
}

VariablesDocument VariablesFile::parse(const QByteArray& json, const QString& origin) {
  VariablesDocument document;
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
  VariablesText::Edits edits;
  for (std::size_t index = 0; index < document.variables.size(); ++index) {
    preview::SourceEdits own = text.editsTo(index, document.variables[index]);
    if (!own.empty()) {
      edits.emplace(index, std::move(own));
    }
  }
  return text.edited(edits);
}

bool VariablesFile::readsAs(const QByteArray& json, const VariablesDocument& document) {
  return VariablesReader::readsAs(
      json, {document.dataTypes, document.enumerations, document.variables.size()},
      [&](std::size_t index, const VariableRecord& variable, const JsonNode&) {
        return variable.sameAs(document.variables[index]);
      });
}

}  // namespace zu::testing
