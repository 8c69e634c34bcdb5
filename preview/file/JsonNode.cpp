/*
 * Finds a member by scanning the children in order, so the first of duplicate keys wins; null
 * means none matched.
 */
#include "preview/file/JsonNode.h"

#include <algorithm>

namespace zu::preview {

const JsonNode* JsonNode::member(const char* name) const {
  const auto found = std::find_if(children.begin(), children.end(),
                                  [name](const JsonNode& child) { return child.key == name; });
  return found == children.end() ? nullptr : &*found;
}

}  // namespace zu::preview
