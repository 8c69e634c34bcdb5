#pragma once

#include <QByteArray>
#include <cstddef>
#include <vector>

namespace zu::preview {

// Changes to a text, each a span of it and the bytes that take its place,
// made in one pass: every byte outside the spans is copied as it stands.
// Spans do not overlap; several insertions at one place keep their order.
class SourceEdits {
 public:
  void replace(std::size_t begin, std::size_t end, QByteArray text);
  void insert(std::size_t at, QByteArray text) { replace(at, at, std::move(text)); }
  bool empty() const { return edits.empty(); }
  // What the edits add to the length of the text, less what they take away.
  std::ptrdiff_t growth() const;
  // Raises std::logic_error for spans that overlap or lie past the end.
  QByteArray applyTo(const QByteArray& source) const;
  // The part [begin, end) of source with the edits that lie within it made;
  // std::logic_error for an edit across either end.
  QByteArray applyTo(const QByteArray& source, std::size_t begin, std::size_t end) const;

 private:
  struct Edit {
    std::size_t begin;
    std::size_t end;
    QByteArray text;
  };
  using Edits = std::vector<Edit>::const_iterator;

  static QByteArray applied(const QByteArray& source, std::size_t begin, std::size_t end,
                            Edits first, Edits last);

  // In the order of their beginnings, as they were made where they begin
  // alike; made in order, as a save makes them, each goes at the end.
  std::vector<Edit> edits;
};

}  // namespace zu::preview
