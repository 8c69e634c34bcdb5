#pragma once

#include <QString>
#include <string>
#include <vector>

namespace zu::testing {

// The messages of a Qt Linguist file, read with Qt's own XML reader.
class TranslationTemplate {
 public:
  // Raises std::runtime_error naming the file when it cannot be read or parsed.
  explicit TranslationTemplate(const QString& path);

  // Each message as context, source text and disambiguation: 'QObject "Log Data" ""'.
  const std::vector<std::string>& texts() const { return messageTexts; }
  // The messages of texts() that carry a translation or are marked finished.
  const std::vector<std::string>& translated() const { return translatedTexts; }
  bool contains(const char* context, const char* source, const char* disambiguation) const;

  static std::string text(const QString& context, const QString& source,
                          const QString& disambiguation);

 private:
  std::vector<std::string> messageTexts;
  std::vector<std::string> translatedTexts;
};

}  // namespace zu::testing
