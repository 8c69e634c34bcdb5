/*
 * Converts between UTF-8 and 16-bit text through QString, which holds UTF-16.
 */
#include "tests/support/WideText.h"

#include <QString>

namespace zu::testing {

WideString wide(const std::string& utf8) {
  const QString text = QString::fromStdString(utf8);
  // The explicit length keeps embedded nulls, which utf8() would stop at.
  return WideString(reinterpret_cast<const tarn::WideChar*>(text.utf16()),
                    static_cast<std::size_t>(text.size()));
}

std::string utf8(const tarn::WideChar* text) {
  if (text == nullptr) {
    return "(null)";
  }
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(text)).toStdString();
}

}  // namespace zu::testing
