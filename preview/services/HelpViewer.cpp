/*
 * Turns a help request into Qt strings, stores it, and only then emits the signal.
 */
#include "preview/services/HelpViewer.h"

namespace zu::preview {

int HelpViewer::show(const char* topic, const char* helpFile) {
  Request request{QString::fromLatin1(topic), QString::fromLatin1(helpFile)};
  seen.push_back(request);
  emit shown(request.topic, request.helpFile);
  return 0;
}

}  // namespace zu::preview
