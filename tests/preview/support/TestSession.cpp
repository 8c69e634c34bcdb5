/*
 * Builds the sessions the tests work on, from a file on disk or from bytes in memory. The document
 * variant first turns the document into JSON text and then goes through the byte variant.
 */
#include "tests/preview/support/TestSession.h"

#include "preview/disk/FileAccess.h"
#include "preview/text/VariablesText.h"
#include "tests/preview/support/VariablesTree.h"

namespace zu::testing {

using preview::FileAccess;
using preview::FileState;
using preview::VariablesSession;
using preview::VariablesText;

const preview::PageModule& module() {
  // Built at the first call, not at program start, and the returned reference stays valid until
  // static destruction.
  static const preview::PageModule loaded(QStringLiteral(LOGGING_MODULE_PATH));
  return loaded;
}

std::unique_ptr<VariablesSession> sessionOn(const QString& path, const preview::PageModule& module,
                                            bool managerTool, const QString& output) {
  FileState read;
  // The state is filled by the same call that gives the bytes, so both handed to the session come
  // from one read.
  QByteArray bytes = FileAccess::readRegular(path, FileAccess::kSizeLimit, &read);
  return std::make_unique<VariablesSession>(
      module, VariablesText(std::move(bytes), path),
      VariablesSession::Settings{output.isEmpty() ? path : output, managerTool, path, read});
}

std::unique_ptr<VariablesSession> sessionOver(const QByteArray& text,
                                              const preview::PageModule& module) {
  return std::make_unique<VariablesSession>(module, VariablesText(text, QStringLiteral("the test")),
                                            VariablesSession::Settings{});
}

std::unique_ptr<VariablesSession> sessionOver(const VariablesDocument& document,
                                              const preview::PageModule& module) {
  return sessionOver(VariablesTree::fresh(document), module);
}

}  // namespace zu::testing
