#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <functional>
#include <vector>

#include "preview/file/JsonNode.h"
#include "preview/file/SourceEdits.h"
#include "preview/file/VariablesDocument.h"
#include "preview/file/VariablesReader.h"

namespace zu::preview {

// A variables file saved one variable at a time, as a run without a window
// saves every variable in turn. The variables are read from the file's text
// as they are visited, and one that changed is kept only as the edits of its
// text, so that a plant's file is held as its text, the text made and those
// edits, never as all of its variables at once. Each variable is written as
// VariablesPatch writes it: every other byte stays.
class VariablesRewrite {
 public:
  // The variable as the file is to hold it, given the variable as it holds it.
  using Change = std::function<VariableRecord(const VariableRecord& variable)>;

  // Reads text through once, checking its whole shape (PreviewError naming
  // origin, as VariablesReader tells it).
  VariablesRewrite(QByteArray text, QString origin);

  const VariablesReader::Header& header() const { return fileHeader; }
  const QByteArray& source() const { return sourceText; }

  // Gives each variable in the file's order to change. Once.
  void visit(const Change& change);

  // The file's text with every change written in: the source itself, shared,
  // where nothing changed. Made anew at each call, so that a run that writes
  // nothing never holds it.
  QByteArray text() const;

  // Whether json reads as the file with its changes: the same data types,
  // enumerations and variables. Never where a changed variable's new text
  // did not read back as the variable meant.
  bool readsAs(const QByteArray& json) const;

 private:
  struct Span {
    std::size_t begin;
    std::size_t end;
  };

  void rewrite(const JsonNode& node, const VariableRecord& was, const VariableRecord& now);
  // The text of the variable as the file with its changes holds it.
  QByteArray variableText(std::size_t index) const;
  bool readsAsVariable(std::size_t index, const QByteArray& json, const JsonNode& node,
                       const VariableRecord& variable) const;

  QByteArray sourceText;
  QString origin;
  VariablesReader::Header fileHeader;
  std::vector<Span> spans;  // each variable's text in the source
  std::vector<bool> changed;
  SourceEdits edits;  // of the variables that changed
  bool faithful = true;
};

}  // namespace zu::preview
