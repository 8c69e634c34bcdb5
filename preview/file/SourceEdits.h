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
  // Raises std::logic_error for spans that overlap or lie past the end.
  QByteArray applyTo(const QByteArray& source);
  // The part [begin, end) of source with the edits made, all of which lie
  // within it (std::logic_error otherwise).
  QByteArray applyTo(const QByteArray& source, std::size_t begin, std::size_t end);

 private:
  struct Edit {
    std::size_t begin;
    std::size_t end;
    QByteArray text;
  };
  std::vector<Edit> edits;
};

}  // namespace zu::preview
