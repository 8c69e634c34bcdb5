#include "preview/text/VariablesText.h"

#include <utility>

#include "preview/disk/PreviewError.h"
#include "preview/text/JsonNode.h"
#include "preview/text/VariablesPatch.h"

namespace zu::preview {

VariablesText::VariablesText(QByteArray bytes, QString origin)
    : text(std::move(bytes)), textOrigin(std::move(origin)) {
  fileHeader = VariablesReader::read(
      text, textOrigin, [this](std::size_t, VariableRecord&& variable, const JsonNode& node) {
        places.push_back(Place{node.begin, node.end, std::move(variable.name)});
      });
}

QHash<QString, std::size_t> VariablesText::indexes() const {
  QHash<QString, std::size_t> byName;
  byName.reserve(static_cast<int>(places.size()));
  for (std::size_t index = 0; index < places.size(); ++index) {
    byName.insert(places[index].name, index);
  }
  return byName;
}

QByteArray VariablesText::ownText(std::size_t index) const {
  const Place& place = places[index];
  return QByteArray::fromRawData(text.constData() + place.begin,
                                 static_cast<qsizetype>(place.end - place.begin));
}

VariableRecord VariablesText::variable(std::size_t index) const {
  return VariablesReader::readOne(ownText(index), textOrigin);
}

VariableRecord VariablesText::variable(std::size_t index, const SourceEdits& edits) const {
  return VariablesReader::readOne(edits.applyTo(ownText(index)), textOrigin);
}

SourceEdits VariablesText::editsTo(std::size_t index, const VariableRecord& now) const {
  const QByteArray own = ownText(index);
  JsonNode node;
  const VariableRecord was = VariablesReader::readOne(own, textOrigin, &node);
  SourceEdits edits;
  if (!now.sameAs(was)) {
    VariablesPatch::edit(own, node, was, now, edits);
  }
  return edits;
}

bool VariablesText::readsBack(std::size_t index, const SourceEdits& edits,
                              const VariableRecord& now) const {
  try {
    return variable(index, edits).sameAs(now);
  } catch (const PreviewError&) {
    return false;
  }
}

QByteArray VariablesText::edited(const Edits& edits) const {
  if (edits.empty()) {
    return text;
  }
  QByteArray whole;
  std::size_t copied = 0;
  for (const auto& [index, own] : edits) {
    const Place& place = places[index];
    whole.append(text.constData() + copied, static_cast<qsizetype>(place.begin - copied));
    whole.append(own.applyTo(ownText(index)));
    copied = place.end;
  }
  whole.append(text.constData() + copied, text.size() - static_cast<qsizetype>(copied));
  return whole;
}

void VariablesText::takeEdited(QByteArray edited, const Edits& edits) {
  std::ptrdiff_t moved = 0;
  auto next = edits.begin();
  for (std::size_t index = 0; index < places.size(); ++index) {
    const auto length = static_cast<std::ptrdiff_t>(places[index].end - places[index].begin);
    std::ptrdiff_t now = length;
    if (next != edits.end() && next->first == index) {
      now = next->second.applyTo(ownText(index)).size();
      ++next;
    }
    Place& place = places[index];
    place.begin = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(place.begin) + moved);
    place.end = place.begin + static_cast<std::size_t>(now);
    moved += now - length;
  }
  text = std::move(edited);
}

}  // namespace zu::preview
