/*
 * Collects edits in any order, then sorts them and builds the result by alternating untouched
 * source bytes with replacement texts.
 */
#include "preview/file/SourceEdits.h"

#include <algorithm>
#include <stdexcept>

namespace zu::preview {

void SourceEdits::replace(std::size_t begin, std::size_t end, QByteArray text) {
  edits.push_back(Edit{begin, end, std::move(text)});
}

QByteArray SourceEdits::applyTo(const QByteArray& source) {
  if (edits.empty()) {
    return source;  // shared, not copied: a large file is held once
  }
  return applyTo(source, 0, static_cast<std::size_t>(source.size()));
}

QByteArray SourceEdits::applyTo(const QByteArray& source, std::size_t begin, std::size_t end) {
  // Insertions at one place keep their recorded order only because the sort is stable.
  std::stable_sort(edits.begin(), edits.end(),
                   [](const Edit& one, const Edit& other) { return one.begin < other.begin; });
  // The exact final size: 10 bytes with [2, 5) replaced by one byte give 10 + 1 - 3 = 8.
  qsizetype size = static_cast<qsizetype>(end - begin);
  for (const Edit& edit : edits) {
    size += edit.text.size() - static_cast<qsizetype>(edit.end - edit.begin);
  }
  QByteArray result;
  result.reserve(size);
  std::size_t copied = begin;
  for (const Edit& edit : edits) {
    // copied is where the previous span ended. An insertion at the start of a replaced span must
    // therefore be recorded before that replacement.
    if (edit.begin < copied || edit.end < edit.begin || edit.end > end) {
      throw std::logic_error("edits of a text that overlap or lie outside it");
    }
    result.append(source.constData() + copied, static_cast<qsizetype>(edit.begin - copied));
    result.append(edit.text);
    copied = edit.end;
  }
  result.append(source.constData() + copied, static_cast<qsizetype>(end - copied));
  return result;
}

}  // namespace zu::preview
