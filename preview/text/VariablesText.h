#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <functional>
#include <map>
#include <vector>

#include "preview/text/SourceEdits.h"
#include "preview/text/VariableRecord.h"
#include "preview/text/VariablesReader.h"

namespace zu::preview {

// A variables file as the preview holds it: its text, what stands beside the
// variables, and where each variable stands in the text, with its name. A
// variable is read from its own text when it is asked for, so that a plant's
// file is held as its text and little more. A change of a variable is kept as
// the edits of the variable's own text (offsets from its first byte), made as
// VariablesPatch makes them: every other byte of the file stays.
class VariablesText {
 public:
  // The edits of each changed variable, by its index.
  using Edits = std::map<std::size_t, SourceEdits>;
  // What is told of the text as it is read: the header, and then each
  // variable in turn, which stands in place by then. A variable in hand
  // takes its edits from the nodes just read.
  struct Visit {
    std::function<void(const VariablesReader::Header& header)> header;
    std::function<void(std::size_t index, const VariableRecord& variable)> variable;
  };

  // No text: what a session holds until it has read its file.
  VariablesText() = default;
  // Reads the text through once, checking its whole shape (PreviewError
  // naming origin, as VariablesReader tells it).
  VariablesText(QByteArray bytes, QString origin);
  // The same, each variable visited as the one read meets it, where the
  // header stands before the variables; where it stands after them, each is
  // read again from its own text once the read ends. A variable after one of
  // a data type the file does not have is not visited, as the read then
  // fails at its end. An exception of a visit passes as it was thrown.
  void read(QByteArray bytes, QString origin, const Visit& visit);

  const QByteArray& bytes() const { return text; }
  const QString& origin() const { return textOrigin; }
  const VariablesReader::Header& header() const { return fileHeader; }
  std::size_t count() const { return places.size(); }
  // Read from the text when asked for: no name is held for every variable.
  QString name(std::size_t index) const;

  // The variable's own text, a view into the whole.
  QByteArray variableText(std::size_t index) const;
  // The variable as the text holds it.
  VariableRecord variable(std::size_t index) const;
  // The variable as its text with these edits holds it; PreviewError where
  // that text does not read as a variable.
  VariableRecord variable(std::size_t index, const SourceEdits& edits) const;
  // The edits of the variable's text that make it hold now: none where it
  // holds that already.
  SourceEdits editsTo(std::size_t index, const VariableRecord& now) const;
  // Whether the variable's text with the edits reads back as now.
  bool readsBack(std::size_t index, const SourceEdits& edits, const VariableRecord& now) const;

  // The whole text with the edits made: the text itself, shared, where there
  // are none.
  QByteArray edited(const Edits& edits) const;
  // Whether made is this text with the edits made, compared byte for byte:
  // every byte outside the edited variables as it stands here, each edited
  // variable as its edits make it. The check of a text before it is written,
  // with no second read of it.
  bool isEdited(const QByteArray& made, const Edits& edits) const;
  // The text is now edited, what edited(edits) made: the variables after a
  // changed one move by what its edits added or took away.
  void takeEdited(QByteArray edited, const Edits& edits);

 private:
  // Where a variable stands, and its name's JSON text within it.
  struct Place {
    std::size_t begin;
    std::size_t end;
    std::size_t nameBegin;
    std::size_t nameEnd;
  };

  // A variable being visited, and its nodes within the whole text.
  struct InHand {
    std::size_t index;
    const VariableRecord& variable;
    const JsonNode& node;
  };

  // Each variable visited from its own text, once the read has ended.
  void visitAfterRead(const Visit& visit);
  void visit(const Visit& visit, std::size_t index, const VariableRecord& variable,
             const JsonNode& node);

  QByteArray text;
  QString textOrigin;
  VariablesReader::Header fileHeader;
  std::vector<Place> places;
  const InHand* inHand = nullptr;
};

}  // namespace zu::preview
