#include "preview/text/JsonReader.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

#include "preview/text/ValueText.h"

namespace zu::preview {

namespace {

using Kind = JsonNode::Kind;

// The whole text, a zero byte in it included, read as RapidJSON reads a
// string; the reader works on a copy of it while it reads a token, so the
// position seen at an event is where that token starts.
class Stream {
 public:
  using Ch = char;

  Stream(const char* begin, const char* end) : head(begin), next(begin), tail(end) {}

  Ch Peek() const { return next == tail ? '\0' : *next; }
  Ch Take() { return next == tail ? '\0' : *next++; }
  std::size_t Tell() const { return static_cast<std::size_t>(next - head); }
  // Never written to.
  Ch* PutBegin() { return nullptr; }
  void Put(Ch) {}
  void Flush() {}
  std::size_t PutEnd(Ch*) { return 0; }

 private:
  const char* head;
  const char* next;
  const char* tail;
};

// RapidJSON's own allocator answers a failed allocation with a null pointer,
// which its stack then writes through; this one throws std::bad_alloc, as
// any other allocation of the preview does.
class Allocator {
 public:
  // Part of what RapidJSON asks of an allocator, though its reader never asks it.
  [[maybe_unused]] static const bool kNeedFree = true;
  void* Malloc(std::size_t size) { return size == 0 ? nullptr : orThrow(std::malloc(size)); }
  void* Realloc(void* block, std::size_t, std::size_t size) {
    if (size == 0) {
      std::free(block);
      return nullptr;
    }
    return orThrow(std::realloc(block, size));
  }
  static void Free(void* block) { std::free(block); }

 private:
  static void* orThrow(void* block) {
    if (block == nullptr) {
      throw std::bad_alloc();
    }
    return block;
  }
};

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

bool isMap(const JsonNode& object) {
  return object.key == "properties" || object.key == "enumerations";
}

// A surrogate that the text's escapes left alone reads as the UTF-8 of a
// code point from U+D800 to U+DFFF: 0xED and then 0xA0 or more.
bool holdsLoneSurrogate(const char* text, std::size_t length) {
  const char* const end = text + length;
  for (const char* lead = std::find(text, end, '\xED'); lead != end;
       lead = std::find(lead + 1, end, '\xED')) {
    if (lead + 1 < end && static_cast<unsigned char>(lead[1]) >= 0xA0) {
      return true;
    }
  }
  return false;
}

// RapidJSON's own words, as the rest of a sentence: "missing a comma or '}'
// after an object member".
QString syntaxWords(rapidjson::ParseErrorCode code) {
  QString words = QString::fromUtf8(rapidjson::GetParseError_En(code));
  if (words.endsWith(QLatin1Char('.'))) {
    words.chop(1);
  }
  if (!words.isEmpty()) {
    words[0] = words[0].toLower();
  }
  return words;
}

// Builds the nodes from the reader's events. The stream's position at an
// event is the start of a string, a number or a bracket, and the end of
// true, false and null; a string's end is found past its closing quote.
constexpr std::size_t kDepthLimit = 1000;

class Builder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Builder> {
 public:
  Builder(const QByteArray& json, std::size_t base, const Stream& stream, const char* streamed,
          const JsonReader::ElementSink& sink, const JsonReader::StreamStart& start)
      : json(json),
        base(base),
        stream(stream),
        streamed(streamed),
        sink(sink),
        streamStart(start) {}

  bool Null() { return literal(Kind::Null, 4); }
  bool Bool(bool value) { return value ? literal(Kind::True, 4) : literal(Kind::False, 5); }
  bool RawNumber(const char* spelled, rapidjson::SizeType length, bool) {
    JsonNode& node = leaf(Kind::Number);
    node.text.assign(spelled, length);
    node.end = node.begin + length;
    return done(node);
  }
  bool String(const char* text, rapidjson::SizeType length, bool) {
    const std::size_t end = stringEnd(here(), length);
    if (escaped(here(), end, length) && holdsLoneSurrogate(text, length)) {
      throw JsonReader::PlaceError{valuePlace(), QStringLiteral("a text with a lone surrogate")};
    }
    JsonNode& node = leaf(Kind::String);
    node.text.assign(text, length);
    node.end = end;
    return done(node);
  }
  bool Key(const char* text, rapidjson::SizeType length, bool) {
    const std::size_t end = stringEnd(here(), length);
    if (escaped(here(), end, length) && holdsLoneSurrogate(text, length)) {
      throw JsonReader::PlaceError{openPlace(), QStringLiteral("a key with a lone surrogate")};
    }
    pendingKey.assign(text, length);
    pendingKeyBegin = here();
    pendingKeyEnd = end;
    expectingKey = false;
    return true;
  }
  bool StartObject() { return openNode(Kind::Object); }
  bool EndObject(rapidjson::SizeType) { return close(); }
  bool StartArray() {
    if (stack.size() == 1) {
      streamedCount = 0;
    }
    openNode(Kind::Array);
    if (stack.size() == 2) {
      streaming =
          streamed != nullptr && stack[0].node->isObject() && stack[1].node->key == streamed;
      if (streaming && streamStart) {
        streamStart(*stack[0].node);
      }
    }
    return true;
  }
  bool EndArray(rapidjson::SizeType) { return close(); }

  JsonNode takeRoot() { return std::move(root); }

  // The place of the number being read when the reader found it too large.
  // RapidJSON finds that also of a few spellings within the range, such as
  // 0e400, whose exponent alone exceeds it.
  JsonReader::PlaceError numberError() const {
    return JsonReader::PlaceError{valuePlace(),
                                  QStringLiteral("a number outside the range of a double")};
  }

  // The place of the value being read when memory ran out.
  JsonReader::PlaceError memoryError() const {
    return JsonReader::PlaceError{valuePlace(), QStringLiteral("not enough memory")};
  }

  // The place of the text being read when the reader stopped on a surrogate
  // with no partner.
  JsonReader::PlaceError surrogateError() const {
    return expectingKey
               ? JsonReader::PlaceError{openPlace(), QStringLiteral("a key with a lone surrogate")}
               : JsonReader::PlaceError{valuePlace(),
                                        QStringLiteral("a text with a lone surrogate")};
  }

 private:
  std::size_t here() const { return base + stream.Tell(); }

  // Whether the string from quote to end holds an escape. Only an escape
  // spells a surrogate: the reader refuses one spelt in UTF-8.
  static bool escaped(std::size_t quote, std::size_t end, std::size_t length) {
    return end - quote - 2 != length;
  }

  // The end of the string whose opening quote stands at quote, decoded to
  // length bytes. Spelt without an escape, it is as long as it reads.
  std::size_t stringEnd(std::size_t quote, std::size_t length) const {
    const char* const text = json.constData();
    if (std::find(text + quote + 1, text + quote + 1 + length, '\\') == text + quote + 1 + length) {
      return quote + length + 2;
    }
    std::size_t index = quote + 1;
    while (text[index] != '"') {
      index += text[index] == '\\' ? 2 : 1;
    }
    return index + 1;
  }

  // The node the next value fills, its kind, place and key set. Inside the
  // streamed element, it is the last element's node at the same place while
  // there is one: its text, key and list of children have room already,
  // where a new node would allocate each of them.
  JsonNode& place(Kind kind) {
    JsonNode* node = &root;
    if (streaming && stack.size() == 2) {
      node = &element;
    } else if (!stack.empty()) {
      Open& parent = stack.back();
      std::vector<JsonNode>& children = parent.node->children;
      if (parent.made == children.size()) {
        children.emplace_back();
      }
      node = &children[parent.made];
    }
    node->kind = kind;
    node->begin = here();
    node->end = 0;
    if (!stack.empty() && stack.back().node->isObject()) {
      node->key.assign(pendingKey);
      node->keyBegin = pendingKeyBegin;
      node->keyEnd = pendingKeyEnd;
    } else {
      node->key.clear();
      node->keyBegin = 0;
      node->keyEnd = 0;
    }
    return *node;
  }

  JsonNode& leaf(Kind kind) {
    JsonNode& node = place(kind);
    node.children.clear();
    return node;
  }

  bool literal(Kind kind, std::size_t length) {
    JsonNode& node = leaf(kind);
    node.text.clear();
    node.end = node.begin;
    node.begin -= length;
    return done(node);
  }

  // A variables file nests a few levels; a tree of a million would take the
  // stack its teardown walks.
  bool openNode(Kind kind) {
    if (stack.size() == kDepthLimit) {
      throw JsonReader::SyntaxError{
          here(), QStringLiteral("nested deeper than %1 levels").arg(kDepthLimit)};
    }
    JsonNode& node = place(kind);
    node.text.clear();
    stack.push_back(Open{&node, 0});
    expectingKey = kind == Kind::Object;
    return true;
  }

  bool close() {
    const Open open = stack.back();
    // Those of the last element beyond the ones this one has.
    open.node->children.resize(open.made);
    stack.pop_back();
    if (stack.size() == 1) {
      streaming = false;
    }
    open.node->end = here() + 1;
    return done(*open.node);
  }

  // Whether the array open at depth is the one whose elements go out.
  bool streamedAt(std::size_t depth) const { return streaming && depth == 1; }

  // The node is complete: an element of the streamed array goes out, any
  // other is one more child of its container.
  bool done(const JsonNode& node) {
    if (&node == &element) {
      sink(streamedCount++, element);
    } else if (!stack.empty()) {
      ++stack.back().made;
    }
    expectingKey = !stack.empty() && stack.back().node->isObject();
    return true;
  }

  // The place of the value open at depth.
  QString placeOf(std::size_t depth) const {
    QString path;
    for (std::size_t level = 1; level <= depth; ++level) {
      path = step(path, level - 1, stack[level].node->key);
    }
    return path;
  }

  // The place of the next thing inside the container at depth: the member of
  // that key, or the next element.
  QString step(const QString& path, std::size_t depth, const std::string& key) const {
    const JsonNode& container = *stack[depth].node;
    if (container.isObject()) {
      return JsonReader::memberPlace(path, JsonNode::textOf(key), depth > 0 && isMap(container));
    }
    return JsonReader::elementPlace(path, streamedAt(depth) ? streamedCount : stack[depth].made);
  }

  QString openPlace() const { return stack.empty() ? QString() : placeOf(stack.size() - 1); }

  QString valuePlace() const {
    return stack.empty() ? QString() : step(openPlace(), stack.size() - 1, pendingKey);
  }

  const QByteArray& json;
  std::size_t base;
  const Stream& stream;
  const char* streamed;
  const JsonReader::ElementSink& sink;
  const JsonReader::StreamStart& streamStart;
  // A container open, with the count of its children complete; its list
  // holds one more while a child is open, and the last element's beyond.
  struct Open {
    JsonNode* node;
    std::size_t made;
  };
  std::vector<Open> stack;
  JsonNode root;
  // The element of the streamed array being read, or the last one.
  JsonNode element;
  std::string pendingKey;
  std::size_t pendingKeyBegin = 0;
  std::size_t pendingKeyEnd = 0;
  std::size_t streamedCount = 0;
  // The streamed array is open.
  bool streaming = false;
  bool expectingKey = false;
};

}  // namespace

}  // namespace zu::preview

namespace rapidjson {
template <>
struct StreamTraits<zu::preview::Stream> {
  enum { copyOptimization = 1 };
};
}  // namespace rapidjson

namespace zu::preview {

namespace {

std::atomic<std::size_t> totalRead{0};

}  // namespace

std::size_t JsonReader::bytesRead() { return totalRead.load(std::memory_order_relaxed); }

JsonNode JsonReader::read(const QByteArray& json, const char* streamed, const ElementSink& sink,
                          const StreamStart& start) {
  totalRead.fetch_add(static_cast<std::size_t>(json.size()), std::memory_order_relaxed);
  const std::size_t base = json.startsWith(kByteOrderMark) ? 3 : 0;
  Stream stream(json.constData() + base, json.constData() + json.size());
  Builder builder(json, base, stream, streamed, sink, start);
  constexpr unsigned kFlags = rapidjson::kParseNumbersAsStringsFlag |
                              rapidjson::kParseIterativeFlag |
                              rapidjson::kParseValidateEncodingFlag;
  rapidjson::GenericReader<rapidjson::UTF8<>, rapidjson::UTF8<>, Allocator> reader;
  rapidjson::ParseResult result;
  try {
    result = reader.Parse<kFlags>(stream, builder);
  } catch (const std::bad_alloc&) {
    throw builder.memoryError();
  }
  if (result.Code() == rapidjson::kParseErrorStringUnicodeSurrogateInvalid) {
    throw builder.surrogateError();
  }
  if (result.Code() == rapidjson::kParseErrorNumberTooBig) {
    throw builder.numberError();
  }
  if (result.IsError()) {
    throw SyntaxError{base + result.Offset(), syntaxWords(result.Code())};
  }
  // The reader takes a zero byte for the end of the text; one before the
  // real end leaves something after the value.
  if (base + stream.Tell() != static_cast<std::size_t>(json.size())) {
    throw SyntaxError{base + stream.Tell(),
                      syntaxWords(rapidjson::kParseErrorDocumentRootNotSingular)};
  }
  return builder.takeRoot();
}

namespace {

// A key as JSON writes it, quotes included, so that a line break or a quote
// in it cannot break the one line of a message. Most keys need no escape, and
// every variable's places are made as it is read.
QString quoted(const QString& key) {
  const bool plain = std::all_of(key.begin(), key.end(), [](QChar character) {
    return character.unicode() >= 0x20 && character != QLatin1Char('"') &&
           character != QLatin1Char('\\');
  });
  return plain ? QLatin1Char('"') + key + QLatin1Char('"') : ValueText::quoted(key);
}

}  // namespace

QString JsonReader::memberPlace(const QString& path, const QString& key, bool inMap) {
  if (inMap) {
    return path + QLatin1Char('[') + quoted(key) + QLatin1Char(']');
  }
  const QString withQuotes = quoted(key);
  const QString escaped = withQuotes.mid(1, withQuotes.size() - 2);
  return path.isEmpty() ? escaped : path + QLatin1Char('.') + escaped;
}

QString JsonReader::elementPlace(const QString& path, std::size_t index) {
  return path + QLatin1Char('[') + QString::number(index) + QLatin1Char(']');
}

}  // namespace zu::preview
