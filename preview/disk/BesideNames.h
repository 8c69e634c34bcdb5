#pragma once

#include <QByteArray>

namespace zu::preview {

// The names of the files the preview makes beside a file it replaces: the lock
// "<name>.lock", the temporaries "<name>.<8 hex digits>.part", which only ever
// hold the preview's own new text, and "<name>.<8 hex digits>.swap", the name
// a temporary takes just before it is exchanged with the file, and so the
// name the file's former version has once they have changed places. Where such a
// name would pass the file system's limit of 255 bytes, <name> is cut and ends
// in "~" and 8 hex digits of the SHA-1 of the whole name, so that every name
// keeps a lock and temporaries of its own.
class BesideNames {
 public:
  static QByteArray lock(const QByteArray& name);
  static QByteArray temporary(const QByteArray& name, quint32 tag);
  static QByteArray swapped(const QByteArray& name, quint32 tag);
  // Whether entry is one of name's temporaries, as temporary() makes them.
  static bool isTemporary(const QByteArray& entry, const QByteArray& name);
  // Whether entry is one of name's swapped versions, as swapped() makes them.
  static bool isSwapped(const QByteArray& entry, const QByteArray& name);

 private:
  static QByteArray stem(const QByteArray& name, int suffixLength);
  static QByteArray tagged(const QByteArray& name, quint32 tag, const QByteArray& suffix);
  static bool isTagged(const QByteArray& entry, const QByteArray& name, const QByteArray& suffix);
};

}  // namespace zu::preview
