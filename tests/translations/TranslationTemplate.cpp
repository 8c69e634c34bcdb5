/*
 * Reads a Qt Linguist file into flat lists of strings, one per message, in a single pass when the
 * object is built. The constructor walks the contexts, hands each message element to readMessage
 * and joins the result with its context through text(). As contains() builds its search key with
 * the same text(), a lookup matches only when context, source and disambiguation are all equal. A
 * file that cannot be opened or parsed ends in failure(), which throws.
 */
#include "tests/translations/TranslationTemplate.h"

#include <QFile>
#include <QXmlStreamReader>
#include <algorithm>
#include <stdexcept>

namespace zu::testing {

namespace {

struct Message {
  QString source;
  QString disambiguation;
  QString translation;
  bool unfinished = false;
};

[[noreturn]] void failure(const QString& path, const QString& what) {
  throw std::runtime_error(QStringLiteral("%1: %2").arg(path, what).toStdString());
}

Message readMessage(QXmlStreamReader& reader) {
  Message message;
  while (reader.readNextStartElement()) {
    if (reader.name() == QLatin1String("source")) {
      message.source = reader.readElementText();
    } else if (reader.name() == QLatin1String("comment")) {
      message.disambiguation = reader.readElementText();
    } else if (reader.name() == QLatin1String("translation")) {
      message.unfinished =
          reader.attributes().value(QLatin1String("type")) == QLatin1String("unfinished");
      // Plural messages keep their forms in child elements; their text is gathered too instead of
      // raising a parse error.
      message.translation = reader.readElementText(QXmlStreamReader::IncludeChildElements);
    } else {
      reader.skipCurrentElement();
    }
  }
  return message;
}

}  // namespace

TranslationTemplate::TranslationTemplate(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    failure(path, file.errorString());
  }
  QXmlStreamReader reader(&file);
  if (!reader.readNextStartElement() || reader.name() != QLatin1String("TS")) {
    failure(path, QStringLiteral("not a Qt Linguist file"));
  }
  while (reader.readNextStartElement()) {
    if (reader.name() != QLatin1String("context")) {
      reader.skipCurrentElement();
      continue;
    }
    QString context;
    while (reader.readNextStartElement()) {
      if (reader.name() == QLatin1String("name")) {
        // Has to precede the context's messages, as each is joined with the name read so far.
        context = reader.readElementText();
      } else if (reader.name() == QLatin1String("message")) {
        const Message message = readMessage(reader);
        messageTexts.push_back(text(context, message.source, message.disambiguation));
        // An empty unfinished message is left out; an unfinished one with text, or an empty one
        // without that mark, is listed.
        if (!message.unfinished || !message.translation.isEmpty()) {
          translatedTexts.push_back(messageTexts.back());
        }
      } else {
        reader.skipCurrentElement();
      }
    }
  }
  // readNextStartElement also answers false on a parse error, which ends the loops quietly; the
  // error surfaces only here.
  if (reader.hasError()) {
    failure(path, reader.errorString());
  }
}

bool TranslationTemplate::contains(const char* context, const char* source,
                                   const char* disambiguation) const {
  const std::string wanted = text(QString::fromUtf8(context), QString::fromUtf8(source),
                                  QString::fromUtf8(disambiguation));
  return std::find(messageTexts.begin(), messageTexts.end(), wanted) != messageTexts.end();
}

std::string TranslationTemplate::text(const QString& context, const QString& source,
                                      const QString& disambiguation) {
  // One arg() call fills all three places, so a source text that contains %1 is not substituted
  // again.
  return QStringLiteral("%1 \"%2\" \"%3\"").arg(context, source, disambiguation).toStdString();
}

}  // namespace zu::testing
