#include "preview/file/VariablesFile.h"

#include <functional>

#include "preview/file/FileAccess.h"
#include "preview/file/PreviewError.h"
#include "preview/file/VariablesPatch.h"
#include "preview/file/VariablesReader.h"
#include "preview/file/VariablesTree.h"

namespace zu::preview {

namespace {

// Whether a text reads as the settings a save means to write.
using ReadsAs = std::function<bool(const QByteArray& json)>;

// The file at path already holds the settings: a save would change nothing.
// A file that is their own text holds them, and one that is the source holds
// them exactly when the save changes no byte of it, since a save edits only
// values that read otherwise; any other file is read. Compared a block at a
// time before that, so that a save over its own file holds no third text.
bool holds(const QString& path, const QByteArray& source, const QByteArray& text,
           const ReadsAs& readsAs) {
  try {
    if (FileAccess::holdsExactly(path, text)) {
      return true;
    }
    // Where the text is the source, the file was just found to be neither.
    const bool asRead = text != source && FileAccess::holdsExactly(path, source);
    return !asRead && readsAs(FileAccess::readRegular(path, VariablesFile::kSizeLimit));
  } catch (const PreviewError&) {
    return false;
  }
}

// A text that does not read back as the settings meant is never committed,
// nor one too large for the next read to take.
void checkReadsBack(const QString& path, const QByteArray& bytes, const ReadsAs& readsAs) {
  if (bytes.size() > VariablesFile::kSizeLimit) {
    throw PreviewError(QStringLiteral("%1: cannot write: the text made, of %2 bytes, is larger "
                                      "than the limit of %3 MiB that a read takes; nothing written")
                           .arg(path, QString::number(bytes.size()),
                                QString::number(VariablesFile::kSizeLimit / (1024 * 1024))),
                       PreviewError::kFileStatus);
  }
  if (!readsAs(bytes)) {
    throw PreviewError(QStringLiteral("%1: cannot write: the text made does not read back as the "
                                      "settings to save; nothing written")
                           .arg(path),
                       PreviewError::kFileStatus);
  }
}

// Checked first: a text that reads otherwise than meant is refused even where
// the file holds it already, since the settings meant are then not saved.
std::optional<QByteArray> checkedText(QByteArray text, const QString& path,
                                      const QByteArray& source, const ReadsAs& readsAs) {
  checkReadsBack(path, text, readsAs);
  if (holds(path, source, text, readsAs)) {
    return std::nullopt;
  }
  return text;
}

ReadsAs readingAs(const VariablesDocument& document) {
  return [&document](const QByteArray& json) { return VariablesFile::readsAs(json, document); };
}

}  // namespace

VariablesDocument VariablesFile::read(const QString& path, FileState* seen) {
  return parse(FileAccess::readRegular(path, kSizeLimit, seen), path);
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
  if (std::optional<QByteArray> patched = VariablesPatch::apply(document)) {
    return *std::move(patched);
  }
  return VariablesTree::fresh(document);
}

std::optional<QByteArray> VariablesFile::textToWrite(const VariablesDocument& document,
                                                     const QString& path) {
  return checkedText(toJson(document), path, document.source, readingAs(document));
}

std::optional<QByteArray> VariablesFile::textToWrite(const VariablesRewrite& rewrite,
                                                     const QString& path) {
  return checkedText(rewrite.text(), path, rewrite.source(),
                     [&rewrite](const QByteArray& json) { return rewrite.readsAs(json); });
}

void VariablesFile::write(const VariablesDocument& document, const QString& path) {
  if (const std::optional<QByteArray> text = textToWrite(document, path)) {
    FileAccess::replace(path, *text);
  }
}

void VariablesFile::commit(const QString& path, const QByteArray& bytes,
                           const VariablesDocument& meant) {
  checkReadsBack(path, bytes, readingAs(meant));
  FileAccess::replace(path, bytes);
}

bool VariablesFile::readsAs(const QByteArray& json, const VariablesDocument& document) {
  return VariablesReader::readsAs(
      json, {document.dataTypes, document.enumerations, document.variables.size()},
      [&](std::size_t index, const VariableRecord& variable, const JsonNode&) {
        return variable.sameAs(document.variables[index]);
      });
}

}  // namespace zu::preview
