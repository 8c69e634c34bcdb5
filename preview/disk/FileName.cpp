/*
 * Converts file name bytes to a QString and back, one forward scan each way, with no shared state.
 * Decoding measures the valid sequence at each position, and a length of 0 sends a single byte
 * through as an escape unit.
 */
#include "preview/disk/FileName.h"

namespace zu::preview {

namespace {

constexpr char16_t kEscapeBase = 0xDC00;

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence at bytes[at], or 0 where there is none
// (a stray continuation byte, a cut sequence, an overlong form, a surrogate,
// a code point past U+10FFFF).
int validSequence(const QByteArray& bytes, int at) {
  const auto lead = static_cast<unsigned char>(bytes[at]);
  int length = 0;
  // The smallest code point that needs this length: C0 AF gives 0x2F, below 0x80, so it is refused
  // as overlong.
  char32_t least = 0;
  char32_t point = 0;
  if (lead < 0x80) {
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, least = 0x80, point = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, least = 0x800, point = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, least = 0x10000, point = lead & 0x07;
  } else {
    return 0;
  }
  // Keeps the loop below from reading past the end when a name stops mid-sequence.
  if (at + length > bytes.size()) {
    return 0;
  }
  for (int index = 1; index < length; ++index) {
    const auto next = static_cast<unsigned char>(bytes[at + index]);
    if (!isContinuation(next)) {
      return 0;
    }
    point = (point << 6) | (next & 0x3F);
  }
  const bool surrogate = point >= 0xD800 && point <= 0xDFFF;
  return point < least || surrogate || point > 0x10FFFF ? 0 : length;
}

bool isEscape(char16_t unit) { return unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF; }

}  // namespace

QString FileName::decode(const QByteArray& bytes) {
  QString name;
  name.reserve(bytes.size());
  int at = 0;
  while (at < bytes.size()) {
    const int length = validSequence(bytes, at);
    if (length == 0) {
      name.append(
          QChar(static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(bytes[at]))));
      // One byte only, so that the bytes after a bad lead are tried afresh: E2 82 41 gives U+DCE2,
      // U+DC82 and "A".
      ++at;
    } else {
      name.append(QString::fromUtf8(bytes.constData() + at, length));
      at += length;
    }
  }
  return name;
}

QByteArray FileName::encode(const QString& name) {
  QByteArray bytes;
  bytes.reserve(name.size());
  int from = 0;
  // The extra pass at name.size() writes out the last run, which no escape unit ends.
  for (int at = 0; at <= name.size(); ++at) {
    if (at == name.size() || isEscape(name[at].unicode())) {
      bytes.append(name.mid(from, at - from).toUtf8());
      if (at < name.size()) {
        bytes.append(static_cast<char>(name[at].unicode() - kEscapeBase));
      }
      from = at + 1;
    }
  }
  return bytes;
}

}  // namespace zu::preview
