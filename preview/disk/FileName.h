#pragma once

#include <QByteArray>
#include <QString>

namespace zu::preview {

// A file name as the system has it, bytes, held in a QString without loss.
// Valid UTF-8 reads as its characters; each byte that is no part of valid
// UTF-8 reads as the lone surrogate U+DC80 + byte and is written back as that
// byte, so that a name such as "caf\xe9.json" (Latin-1) opens the file it
// names. QFile::encodeName and decodeName would turn that byte into U+FFFD and
// then into three other bytes: another file.
class FileName {
 public:
  static QString decode(const QByteArray& bytes);
  static QByteArray encode(const QString& name);
};

}  // namespace zu::preview
