/*
 * Spells a place by recursion: each step first asks the place around it for its text, then has
 * JsonReader add its own key or index.
 */
#include "preview/text/JsonPlace.h"

#include <string>

#include "preview/text/JsonNode.h"
#include "preview/text/JsonReader.h"

namespace zu::preview {

QString JsonPlace::text() const {
  if (in == nullptr) {
    return QString();
  }
  const QString path = in->text();
  if (step == Step::Element) {
    return JsonReader::elementPlace(path, index);
  }
  return JsonReader::memberPlace(path, JsonNode::textOf(std::string(key)), step == Step::Keyed);
}

}  // namespace zu::preview
