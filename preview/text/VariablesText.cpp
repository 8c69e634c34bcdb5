#include "preview/text/VariablesText.h"

#include <string>
#include <string_view>
#include <utility>

#include "preview/disk/PreviewError.h"
#include "preview/text/JsonNode.h"
#include "preview/text/JsonReader.h"
#include "preview/text/VariablesPatch.h"

namespace zu::preview {

VariablesText::VariablesText(QByteArray bytes, QString origin)
    : text(std::move(bytes)), textOrigin(std::move(origin)) {
  fileHeader = VariablesReader::read(
      text, textOrigin, [this](std::size_t, VariableRecord&&, const JsonNode& node) {
        const JsonNode& name = *node.member("name");
        places.push_back(Place{node.begin, node.end, name.begin, name.end});
      });
  // A plant's million places: no room to grow kept beside them.
  places.shrink_to_fit();
}

// A name spelt without escapes is its own bytes; one with them is read.
QString VariablesText::name(std::size_t index) const {
  const Place& place = places[index];
  const char* spelt = text.constData() + place.nameBegin;
  const std::size_t length = place.nameEnd - place.nameBegin;
  const std::string_view inner(spelt + 1, length - 2);
  if (inner.find('\\') == std::string_view::npos) {
    return JsonNode::textOf(std::string(inner));
  }
  return JsonNode::textOf(
      JsonReader::read(QByteArray::fromRawData(spelt, static_cast<qsizetype>(length)), nullptr, {})
          .text);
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

bool VariablesText::isEdited(const QByteArray& made, const Edits& edits) const {
  const std::string_view source(text.constData(), static_cast<std::size_t>(text.size()));
  const std::string_view result(made.constData(), static_cast<std::size_t>(made.size()));
  std::size_t read = 0;
  std::size_t written = 0;
  // Each stretch of the result, if it is there, as expected.
  const auto holds = [&result, &written](std::string_view expected) {
    const bool same = result.substr(written, expected.size()) == expected;
    written += expected.size();
    return same;
  };
  for (const auto& [index, own] : edits) {
    const Place& place = places[index];
    const QByteArray variable = own.applyTo(ownText(index));
    if (!holds(source.substr(read, place.begin - read)) ||
        !holds(std::string_view(variable.constData(), static_cast<std::size_t>(variable.size())))) {
      return false;
    }
    read = place.end;
  }
  return holds(source.substr(read)) && written == result.size();
}

void VariablesText::takeEdited(QByteArray edited, const Edits& edits) {
  std::ptrdiff_t moved = 0;
  auto next = edits.begin();
  for (std::size_t index = 0; index < places.size(); ++index) {
    Place& place = places[index];
    const auto shifted = [moved](std::size_t offset) {
      return static_cast<std::size_t>(static_cast<std::ptrdiff_t>(offset) + moved);
    };
    if (next == edits.end() || next->first != index) {
      place = Place{shifted(place.begin), shifted(place.end), shifted(place.nameBegin),
                    shifted(place.nameEnd)};
      continue;
    }
    // The variable's new text: its name may stand elsewhere in it now.
    const QByteArray own = next->second.applyTo(ownText(index));
    JsonNode node;
    VariablesReader::readOne(own, textOrigin, &node);
    const JsonNode& name = *node.member("name");
    const std::size_t begin = shifted(place.begin);
    moved += own.size() - static_cast<std::ptrdiff_t>(place.end - place.begin);
    place = Place{begin, begin + static_cast<std::size_t>(own.size()), begin + name.begin,
                  begin + name.end};
    ++next;
  }
  text = std::move(edited);
}

}  // namespace zu::preview
