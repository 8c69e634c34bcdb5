#pragma once

#include <QString>
#include <cstddef>
#include <string>
#include <vector>

namespace zu::preview {

// One value of a JSON text as the variables file's reader keeps it: what it
// is, where it stands in the text, and, as a member of an object, its key and
// where that stands. Numbers keep their spelling, so that nothing is lost
// before they are converted; texts and keys are decoded (UTF-8).
struct JsonNode {
  enum class Kind { Object, Array, String, Number, True, False, Null };

  Kind kind = Kind::Null;
  std::size_t begin = 0;  // offsets in the whole text: the first byte,
  std::size_t end = 0;    // and one past the last
  std::string text;       // a string decoded, a number as spelt
  std::string key;        // a member's
  std::size_t keyBegin = 0;
  std::size_t keyEnd = 0;
  std::vector<JsonNode> children;  // members or elements, in order

  bool isObject() const { return kind == Kind::Object; }
  bool isArray() const { return kind == Kind::Array; }
  bool isString() const { return kind == Kind::String; }
  bool isNumber() const { return kind == Kind::Number; }
  bool isBool() const { return kind == Kind::True || kind == Kind::False; }
  // The first member of that key; null when there is none.
  const JsonNode* member(const char* name) const;
  // A decoded text or key as Qt's: every character, a U+FEFF at its start
  // too, which QString::fromUtf8 would take for a byte order mark and drop.
  static QString textOf(const std::string& utf8);
};

}  // namespace zu::preview
