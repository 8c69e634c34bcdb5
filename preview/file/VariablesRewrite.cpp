/*
 * Two passes over one text drive this code. The constructor's pass records where each variable's
 * bytes stand, and visit's pass turns each variable that comes back different into edits against
 * the same offsets. The spans, the changed flags and the edits share the variable's index or the
 * source's offsets, so sourceText must stay as it was read. Comparing with another text goes
 * variable by variable, bytes first and values after.
 */
#include "preview/file/VariablesRewrite.h"

#include <string_view>
#include <utility>

#include "preview/file/PreviewError.h"
#include "preview/file/VariablesPatch.h"

namespace zu::preview {

namespace {

std::string_view bytesOf(const QByteArray& text, std::size_t begin, std::size_t end) {
  return std::string_view(text.constData() + begin, end - begin);
}

}  // namespace

VariablesRewrite::VariablesRewrite(QByteArray text, QString origin)
    : sourceText(std::move(text)), origin(std::move(origin)) {
  // The member is named through this->, since the parameter origin has already been moved from.
  fileHeader = VariablesReader::read(sourceText, this->origin,
                                     [this](std::size_t, VariableRecord&&, const JsonNode& node) {
                                       spans.push_back(Span{node.begin, node.end});
                                     });
}

void VariablesRewrite::visit(const Change& change) {
  // A second visit starts again from the file as it was read.
  changed.assign(spans.size(), false);
  edits = SourceEdits();
  faithful = true;
  VariablesReader::read(sourceText, origin,
                        [&](std::size_t index, VariableRecord&& was, const JsonNode& node) {
                          const VariableRecord now = change(was);
                          // A variable handed back equal adds no edits, so its bytes stay as they
                          // stand in the source.
                          if (!now.sameAs(was)) {
                            rewrite(node, was, now);
                            changed[index] = true;
                          }
                        });
}

QByteArray VariablesRewrite::text() const { return edits.applyTo(sourceText); }

bool VariablesRewrite::readsAs(const QByteArray& json) const {
  return faithful && VariablesReader::readsAs(json, fileHeader,
                                              [&](std::size_t index, const VariableRecord& variable,
                                                  const JsonNode& node) {
                                                return readsAsVariable(index, json, node, variable);
                                              });
}

// The variable's edits, checked at once: a new text that does not read back
// as the variable meant is never committed.
void VariablesRewrite::rewrite(const JsonNode& node, const VariableRecord& was,
                               const VariableRecord& now) {
  VariablesPatch::edit(sourceText, node, was, now, edits);
  try {
    const QByteArray text = edits.applyTo(sourceText, node.begin, node.end);
    // Once false, this stays false for the rest of the visit, and later variables are no longer
    // read back.
    faithful = faithful && VariablesReader::readOne(text, origin).sameAs(now);
  } catch (const PreviewError&) {
    faithful = false;
  }
}

QByteArray VariablesRewrite::variableText(std::size_t index) const {
  const Span& span = spans[index];
  // Before the first visit changed is empty, so the size test makes each variable count as
  // unchanged.
  if (index < changed.size() && changed[index]) {
    return edits.applyTo(sourceText, span.begin, span.end);
  }
  // Borrows the bytes of sourceText without copying them, so the result must not outlive this
  // object.
  return QByteArray::fromRawData(sourceText.constData() + span.begin,
                                 static_cast<int>(span.end - span.begin));
}

// The same bytes read the same; other bytes are read and compared.
bool VariablesRewrite::readsAsVariable(std::size_t index, const QByteArray& json,
                                       const JsonNode& node, const VariableRecord& variable) const {
  const QByteArray meant = variableText(index);
  // The node's offsets count within json, while meant starts at its own byte 0.
  if (bytesOf(json, node.begin, node.end) == bytesOf(meant, 0, meant.size())) {
    return true;
  }
  try {
    // The variable is already what json reads as, so only the meant text is left to read.
    return VariablesReader::readOne(meant, origin).sameAs(variable);
  } catch (const PreviewError&) {
    return false;
  }
}

}  // namespace zu::preview
