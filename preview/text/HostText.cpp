/*
 * Converts texts between Qt and the host, by length except in fromWide(), which reads up to a
 * terminating zero.
 */
#include "preview/text/HostText.h"

#include <QByteArray>

namespace zu::preview {

tarn::DLLWString toWide(const QString& text) {
  return tarn::DLLWString(reinterpret_cast<const tarn::WideChar*>(text.utf16()),
                          static_cast<std::size_t>(text.size()));
}

QString fromWide(const tarn::WideChar* text) {
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(text));
}

std::string toEightBit(const QString& text) {
  // Characters above U+00FF are lost here, so fitsEightBit() has to be asked beforehand.
  const QByteArray bytes = text.toLatin1();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString fromEightBit(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<int>(text.size()));
}

bool fitsEightBit(const QString& text) {
  for (const QChar character : text) {
    // Each half of a surrogate pair is above 0xFF too, so such characters fail as well.
    if (character.unicode() > 0xFF) {
      return false;
    }
  }
  return true;
}

}  // namespace zu::preview
