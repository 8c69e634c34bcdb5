/*
 * Finds an object's members by key and turns decoded UTF-8 into Qt's strings.
 */
#include "preview/text/JsonNode.h"

#include <algorithm>
#include <string_view>

namespace zu::preview {

const JsonNode* JsonNode::member(const char* name) const {
  const std::string_view wanted(name);
  const auto found = std::find_if(children.begin(), children.end(),
                                  [wanted](const JsonNode& child) { return child.key == wanted; });
  return found == children.end() ? nullptr : &*found;
}

QString JsonNode::textOf(const std::string& utf8) {
  static const std::string byteOrderMark = "\xEF\xBB\xBF";
  // A text shorter than the mark compares unequal and is converted whole. The mark followed by
  // "ab" is five bytes: three are skipped, and three characters come out.
  const bool marked = utf8.compare(0, byteOrderMark.size(), byteOrderMark) == 0;
  const std::size_t skipped = marked ? byteOrderMark.size() : 0;
  const QString rest =
      QString::fromUtf8(utf8.data() + skipped, static_cast<int>(utf8.size() - skipped));
  return marked ? QChar(0xFEFF) + rest : rest;
}

}  // namespace zu::preview
