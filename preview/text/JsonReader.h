#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <functional>

#include "preview/text/JsonNode.h"

namespace zu::preview {

// Reads a JSON text into JsonNodes with RapidJSON's SAX reader, which sees a
// key named twice, keeps numbers as spelt and checks the UTF-8. A UTF-8 byte
// order mark before the text is passed over. The elements of one array of
// the top-level object are handed out one by one as they end and not kept,
// so that a large file is never held as a whole tree. Memory that runs out
// while the text is read is a PlaceError, "not enough memory", at the value
// being read.
class JsonReader {
 public:
  // Not JSON: where (an offset in the whole text) and RapidJSON's words.
  struct SyntaxError {
    std::size_t offset;
    QString words;
  };
  // A value the preview cannot read back as it stands: where and what.
  struct PlaceError {
    QString place;
    QString complaint;
  };
  using ElementSink = std::function<void(std::size_t index, const JsonNode& element)>;
  // Told as the streamed array opens: the top-level object with the members
  // that stand before it, so that what they hold can be known before the
  // first element.
  using StreamStart = std::function<void(const JsonNode& before)>;

  // The top-level value, without the elements of the array that its member
  // named streamed holds: those go to sink. A null streamed keeps them all. A text holding a lone
  // surrogate (as "\ud800" or "\udc00" alone) raises PlaceError, since no text of the preview holds
  // it.
  static JsonNode read(const QByteArray& json, const char* streamed, const ElementSink& sink,
                       const StreamStart& start = {});
  // The bytes of every text read so far in this process: how often a text
  // is read through, for the tests that count the reads of a file.
  static std::size_t bytesRead();
  // The place of a member, as messages name it: key alone at the top level,
  // ["key"] in a map of names of the file's own choosing, .key elsewhere.
  static QString memberPlace(const QString& path, const QString& key, bool inMap);
  static QString elementPlace(const QString& path, std::size_t index);
};

}  // namespace zu::preview
