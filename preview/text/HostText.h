#pragma once

#include <QString>
#include <string>

#include "boundary/DLLWString.h"

namespace zu::preview {

// The host's texts from and to Qt's: 16-bit texts are UTF-16; 8-bit texts
// (property names and string values) are Latin-1, as the page reads them.
tarn::DLLWString toWide(const QString& text);
QString fromWide(const tarn::WideChar* text);
std::string toEightBit(const QString& text);
QString fromEightBit(const std::string& text);
// Whether every character of the text has an 8-bit form.
bool fitsEightBit(const QString& text);

}  // namespace zu::preview
