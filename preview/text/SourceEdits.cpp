/*
 * Keeps the edits sorted by where they begin and splices them into a copy of the text in one
 * forward pass. Every offset refers to the original text, so making one edit never shifts the span
 * of another. A span is stored unchecked; overlaps and bounds come to light only when the edits
 * are applied.
 */
#include "preview/text/SourceEdits.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace zu::preview {

void SourceEdits::replace(std::size_t begin, std::size_t end, QByteArray text) {
  // The search passes edits that begin alike, so two insertions at 5 come out in the order made.
  // An insertion at the start of a replaced span has to be made before that replacement, or
  // applying them throws.
  const auto after =
      std::upper_bound(edits.begin(), edits.end(), begin,
                       [](std::size_t at, const Edit& edit) { return at < edit.begin; });
  edits.insert(after, Edit{begin, end, std::move(text)});
}

std::ptrdiff_t SourceEdits::growth() const {
  std::ptrdiff_t grown = 0;
  for (const Edit& edit : edits) {
    grown += edit.text.size() - static_cast<std::ptrdiff_t>(edit.end - edit.begin);
  }
  return grown;
}

QByteArray SourceEdits::applyTo(const QByteArray& source) const {
  if (edits.empty()) {
    return source;  // shared, not copied: a large file is held once
  }
  return applied(source, 0, static_cast<std::size_t>(source.size()), edits.begin(), edits.end());
}

QByteArray SourceEdits::applyTo(const QByteArray& source, std::size_t begin,
                                std::size_t end) const {
  const auto first =
      std::lower_bound(edits.begin(), edits.end(), begin,
                       [](const Edit& edit, std::size_t at) { return edit.begin < at; });
  // An insertion exactly at begin belongs to this part and one at end does not, so adjoining parts
  // make it once between them.
  const auto last = std::lower_bound(
      first, edits.end(), end, [](const Edit& edit, std::size_t at) { return edit.begin < at; });
  // Edits do not overlap: the one before the part ends furthest of all before it.
  if (first != edits.begin() && std::prev(first)->end > begin) {
    throw std::logic_error("an edit across an end of the part of the text");
  }
  return applied(source, begin, end, first, last);
}

QByteArray SourceEdits::applied(const QByteArray& source, std::size_t begin, std::size_t end,
                                Edits first, Edits last) {
  qsizetype size = static_cast<qsizetype>(end - begin);
  for (auto edit = first; edit != last; ++edit) {
    size += edit->text.size() - static_cast<qsizetype>(edit->end - edit->begin);
  }
  QByteArray result;
  result.reserve(size);
  std::size_t copied = begin;
  for (auto edit = first; edit != last; ++edit) {
    // Spans may touch: [2, 5) and [5, 7) pass, while [2, 5) and [4, 6) throw, since 4 lies before
    // the 5 already copied up to.
    if (edit->begin < copied || edit->end < edit->begin || edit->end > end) {
      throw std::logic_error("edits of a text that overlap or lie outside it");
    }
    result.append(source.constData() + copied, static_cast<qsizetype>(edit->begin - copied));
    result.append(edit->text);
    copied = edit->end;
  }
  result.append(source.constData() + copied, static_cast<qsizetype>(end - copied));
  return result;
}

}  // namespace zu::preview
