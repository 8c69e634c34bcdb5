#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

#include "preview/module/PageModule.h"
#include "preview/session/VariablesSession.h"
#include "tests/preview/support/VariablesDocument.h"

namespace zu::testing {

// The Logging page module, loaded once for the whole test program.
const preview::PageModule& module();

// A session over the variables file at path, read as the program reads it,
// saving to output (by default the file itself).
std::unique_ptr<preview::VariablesSession> sessionOn(const QString& path,
                                                     const preview::PageModule& module,
                                                     bool managerTool = false,
                                                     const QString& output = QString());

// A session over a text of no file, saving nowhere.
std::unique_ptr<preview::VariablesSession> sessionOver(const QByteArray& text,
                                                       const preview::PageModule& module);
// The same over a document's plain text.
std::unique_ptr<preview::VariablesSession> sessionOver(const VariablesDocument& document,
                                                       const preview::PageModule& module);

}  // namespace zu::testing
