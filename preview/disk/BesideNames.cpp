/*
 * Builds and recognises the names of files placed beside a given file, within NAME_MAX bytes.
 * stem() shortens a name to leave room for its suffix; tagged() and isTagged() both call it with
 * kPartLength, so a name made by one is matched by the other.
 */
#include "preview/disk/BesideNames.h"

#include <climits>

#include <QCryptographicHash>

namespace zu::preview {

namespace {

const QByteArray kLockSuffix = QByteArrayLiteral(".lock");
const QByteArray kPartSuffix = QByteArrayLiteral(".part");
// Must be as long as the .part suffix, since kPartLength counts five bytes for either.
const QByteArray kSwapSuffix = QByteArrayLiteral(".swap");
constexpr int kTagDigits = 8;
// ".<8 hex digits>.part" and ".<8 hex digits>.swap"
constexpr int kPartLength = 1 + kTagDigits + 5;

bool isContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

bool isHexDigits(const QByteArray& text) {
  for (const char digit : text) {
    if (!((digit >= '0' && digit <= '9') || (digit >= 'a' && digit <= 'f'))) {
      return false;
    }
  }
  return true;
}

}  // namespace

QByteArray BesideNames::stem(const QByteArray& name, int suffixLength) {
  if (name.size() + suffixLength <= NAME_MAX) {
    return name;
  }
  const QByteArray mark =
      '~' + QCryptographicHash::hash(name, QCryptographicHash::Sha1).toHex().left(kTagDigits);
  // For a 250-byte name and a 14-byte suffix, 255 - 14 - 9 leaves 232 bytes before the mark.
  int cut = NAME_MAX - suffixLength - static_cast<int>(mark.size());
  // Not inside a character, so that a UTF-8 name stays UTF-8.
  while (cut > 0 && isContinuation(name[cut])) {
    // name[cut] is the first byte dropped; while it continues a character, the cut moves back to
    // that character's start.
    --cut;
  }
  return name.left(cut) + mark;
}

QByteArray BesideNames::lock(const QByteArray& name) {
  return stem(name, static_cast<int>(kLockSuffix.size())) + kLockSuffix;
}

QByteArray BesideNames::temporary(const QByteArray& name, quint32 tag) {
  return tagged(name, tag, kPartSuffix);
}

QByteArray BesideNames::swapped(const QByteArray& name, quint32 tag) {
  return tagged(name, tag, kSwapSuffix);
}

bool BesideNames::isTemporary(const QByteArray& entry, const QByteArray& name) {
  return isTagged(entry, name, kPartSuffix);
}

bool BesideNames::isSwapped(const QByteArray& entry, const QByteArray& name) {
  return isTagged(entry, name, kSwapSuffix);
}

QByteArray BesideNames::tagged(const QByteArray& name, quint32 tag, const QByteArray& suffix) {
  // Padded to eight digits, so tag 0x2a gives 0000002a and the length isTagged() checks stays
  // fixed.
  return stem(name, kPartLength) + '.' +
         QByteArray::number(tag, 16).rightJustified(kTagDigits, '0') + suffix;
}

bool BesideNames::isTagged(const QByteArray& entry, const QByteArray& name,
                           const QByteArray& suffix) {
  const QByteArray prefix = stem(name, kPartLength) + '.';
  // The prefix already holds the dot, hence the minus 1. Capital hex digits do not match, as
  // tagged() writes lower case.
  return entry.size() == prefix.size() + kPartLength - 1 && entry.startsWith(prefix) &&
         entry.endsWith(suffix) && isHexDigits(entry.mid(prefix.size(), kTagDigits));
}

}  // namespace zu::preview
