#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <functional>
#include <vector>

#include "preview/text/DataTypeTable.h"
#include "preview/text/JsonNode.h"
#include "preview/text/VariableRecord.h"

namespace zu::preview {

// Reads a variables file and checks its whole shape, raising PreviewError
// naming the origin and the place: the offset of a syntax error, or the path
// of the wrong value (such as variables[2].properties), a key named twice
// among them. The variables go out one by one, each with its nodes, which
// tell where each of its values stands in the text.
class VariablesReader {
 public:
  // What the file holds besides its variables.
  struct Header {
    std::vector<DataTypeInfo> dataTypes;
    QMap<QString, QStringList> enumerations;
    std::size_t variableCount = 0;
  };
  using VariableSink =
      std::function<void(std::size_t index, VariableRecord&& variable, const JsonNode& node)>;

  // Told, before the first variable goes to the sink, of the data types and
  // enumerations where they stand before the variables, as files are
  // written, and read without fault; not told otherwise, the header then
  // known only once the read ends.
  using HeaderSink = std::function<void(const Header& header)>;

  static Header read(const QByteArray& json, const QString& origin, const VariableSink& sink,
                     const HeaderSink& early = {});
  using VariableMatch =
      std::function<bool(std::size_t index, const VariableRecord& variable, const JsonNode& node)>;
  // Whether json reads as a file of expected's data types, enumerations and
  // count of variables, each of which matches; false where it does not read.
  static bool readsAs(const QByteArray& json, const Header& expected, const VariableMatch& matches);
  // A variable alone, as one element of the variables is written; its data
  // type is not checked, since the data types stand elsewhere. node, where
  // given, gets its nodes, which tell where each value stands in element.
  static VariableRecord readOne(const QByteArray& element, const QString& origin,
                                JsonNode* node = nullptr);
};

}  // namespace zu::preview
