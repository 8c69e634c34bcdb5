/*
 * Picks the text form by the type the variant holds; doubles that number formatting would not
 * spell as wanted are caught first, and texts borrow the escaping of Qt's JSON writer.
 */
#include "preview/text/ValueText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <cmath>

#include "preview/text/HostText.h"

namespace zu::preview {

namespace {

struct Formatter {
  QString operator()(bool value) const {
    return value ? QStringLiteral("true") : QStringLiteral("false");
  }
  QString operator()(double value) const { return ValueText::ofDouble(value); }
  QString operator()(const std::string& value) const {
    return ValueText::quoted(fromEightBit(value));
  }
};

}  // namespace

QString ValueText::of(const PropertyValue& value) { return std::visit(Formatter{}, value); }

QString ValueText::ofDouble(double value) {
  if (std::isnan(value)) {
    return QStringLiteral("nan");
  }
  if (std::isinf(value)) {
    return value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
  }
  // Negative zero compares equal to 0, so only the sign bit tells them apart.
  if (value == 0 && std::signbit(value)) {
    return QStringLiteral("-0");  // which Qt writes as 0
  }
  return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Qt's JSON writer does the quoting: an array of the one text, less its brackets.
QString ValueText::quoted(const QString& text) {
  // Compact form puts nothing but one bracket at either end: a"b becomes ["a\"b"], and cutting one
  // byte from each end leaves "a\"b".
  const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
  return QString::fromUtf8(array.mid(1, array.size() - 2));
}

}  // namespace zu::preview
