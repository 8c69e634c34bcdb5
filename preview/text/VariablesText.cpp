#include "preview/text/VariablesText.h"

#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "preview/disk/PreviewError.h"
#include "preview/text/JsonNode.h"
#include "preview/text/JsonReader.h"
#include "preview/text/VariablesPatch.h"

namespace zu::preview {

namespace {

// The nodes of a variable read within the whole text, as they stand within
// its own: what its edits count from.
JsonNode shifted(const JsonNode& node, std::size_t by, bool member) {
  JsonNode moved = node;
  moved.begin -= by;
  moved.end -= by;
  if (member) {
    moved.keyBegin -= by;
    moved.keyEnd -= by;
  }
  for (std::size_t child = 0; child < node.children.size(); ++child) {
    moved.children[child] = shifted(node.children[child], by, node.isObject());
  }
  return moved;
}

// What a visit threw, carried through the reader as it was thrown: the
// reader tells memory that runs out as the file's, at the value it reads.
struct VisitFailure {
  std::exception_ptr thrown;
};

SourceEdits editsOf(const QByteArray& own, const JsonNode& node, const VariableRecord& was,
                    const VariableRecord& now) {
  SourceEdits edits;
  if (!now.sameAs(was)) {
    VariablesPatch::edit(own, node, was, now, edits);
  }
  return edits;
}

}  // namespace

VariablesText::VariablesText(QByteArray bytes, QString origin) {
  read(std::move(bytes), std::move(origin), {});
}

void VariablesText::read(QByteArray bytes, QString origin, const Visit& visit) {
  text = std::move(bytes);
  textOrigin = std::move(origin);
  places.clear();
  // The data types as told before the variables: the variables are then
  // visited as they are read.
  std::optional<DataTypeTable> types;
  bool visiting = false;
  const auto early = [&](const VariablesReader::Header& header) {
    // Told again only of a second list of variables, which the read refuses.
    visiting = !types;
    if (visiting) {
      types.emplace(header.dataTypes);
      fileHeader = header;
      visit.header(fileHeader);
    }
  };
  const auto take = [&](std::size_t, VariableRecord&& variable, const JsonNode& node) {
    const JsonNode& name = *node.member("name");
    places.push_back(Place{node.begin, node.end, name.begin, name.end});
    visiting = visiting && types->handleOf(variable.dataType).has_value();
    if (visiting) {
      this->visit(visit, places.size() - 1, variable, node);
    }
  };
  try {
    fileHeader = VariablesReader::read(
        text, textOrigin, take,
        visit.header ? VariablesReader::HeaderSink(early) : VariablesReader::HeaderSink());
    // A plant's million places: no room to grow kept beside them.
    places.shrink_to_fit();
    if (!types && visit.variable) {
      visitAfterRead(visit);
    }
  } catch (const VisitFailure& failure) {
    std::rethrow_exception(failure.thrown);
  }
}

void VariablesText::visitAfterRead(const Visit& visit) {
  visit.header(fileHeader);
  for (std::size_t index = 0; index < places.size(); ++index) {
    JsonNode node;
    const VariableRecord variable =
        VariablesReader::readOne(variableText(index), textOrigin, &node);
    this->visit(visit, index, variable, node);
  }
}

void VariablesText::visit(const Visit& visit, std::size_t index, const VariableRecord& variable,
                          const JsonNode& node) {
  const InHand hand{index, variable, node};
  inHand = &hand;
  // Out of hand however the visit ends.
  struct Holding {
    const InHand*& held;
    ~Holding() { held = nullptr; }
  } holding{inHand};
  try {
    visit.variable(index, variable);
  } catch (const std::bad_alloc&) {
    throw VisitFailure{std::current_exception()};
  }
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

QByteArray VariablesText::variableText(std::size_t index) const {
  const Place& place = places[index];
  return QByteArray::fromRawData(text.constData() + place.begin,
                                 static_cast<qsizetype>(place.end - place.begin));
}

VariableRecord VariablesText::variable(std::size_t index) const {
  if (inHand != nullptr && inHand->index == index) {
    return inHand->variable;
  }
  return VariablesReader::readOne(variableText(index), textOrigin);
}

VariableRecord VariablesText::variable(std::size_t index, const SourceEdits& edits) const {
  return VariablesReader::readOne(edits.applyTo(variableText(index)), textOrigin);
}

SourceEdits VariablesText::editsTo(std::size_t index, const VariableRecord& now) const {
  const QByteArray own = variableText(index);
  if (inHand != nullptr && inHand->index == index) {
    const std::size_t begin = inHand->node.begin;
    if (begin == 0) {
      return editsOf(own, inHand->node, inHand->variable, now);
    }
    return editsOf(own, shifted(inHand->node, begin, false), inHand->variable, now);
  }
  JsonNode node;
  const VariableRecord was = VariablesReader::readOne(own, textOrigin, &node);
  return editsOf(own, node, was, now);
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
  // Made at its final size: grown step by step, a plant's text would
  // briefly take the old and the new room of its last step besides.
  qsizetype size = text.size();
  for (const auto& [index, own] : edits) {
    size += own.growth();
  }
  QByteArray whole;
  whole.reserve(size);
  std::size_t copied = 0;
  for (const auto& [index, own] : edits) {
    const Place& place = places[index];
    whole.append(text.constData() + copied, static_cast<qsizetype>(place.begin - copied));
    whole.append(own.applyTo(variableText(index)));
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
    const QByteArray variable = own.applyTo(variableText(index));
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
    const QByteArray own = next->second.applyTo(variableText(index));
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
