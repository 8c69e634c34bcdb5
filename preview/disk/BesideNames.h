#pragma once

#include <QByteArray>

namespace zu::preview {

// The names of the files the preview makes beside a file it replaces: the lock
// "<name>.lock" and the temporaries "<name>.<8 hex digits>.part". Where such a
// name would pass the file system's limit of 255 bytes, <name> is cut and ends
// in "~" and 8 hex digits of the SHA-1 of the whole name, so that every name
// keeps a lock and temporaries of its own.
class BesideNames {
 public:
  static QByteArray lock(const QByteArray& name);
  static QByteArray temporary(const QByteArray& name, quint32 tag);
  // Whether entry is one of name's temporaries, as temporary() makes them.
  static bool isTemporary(const QByteArray& entry, const QByteArray& name);

 private:
  static QByteArray stem(const QByteArray& name, int suffixLength);
};

}  // namespace zu::preview
