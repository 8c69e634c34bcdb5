// logging-page-preview: loads the Logging page module the way the host's
// dialog does and reports what the page says of itself.
#include <QApplication>
#include <QDir>
#include <QLibrary>
#include <QTextStream>
#include <cstdio>

#include "boundary/GetInterface.h"
#include "boundary/PageInterfaceId.h"

namespace {

QString fromWide(const zu::tarn::WideChar* text) {
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(text));
}

int fail(const QString& message) {
  std::fprintf(stderr, "logging-page-preview: %s\n", qPrintable(message));
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const QStringList arguments = QApplication::arguments();
  const QString modulePath = arguments.size() > 1
                                 ? arguments.at(1)
                                 : QDir(QApplication::applicationDirPath()).filePath("logging");

  QLibrary library(modulePath);
  if (!library.load()) {
    return fail(
        QStringLiteral("cannot load the module %1: %2").arg(modulePath, library.errorString()));
  }
  auto getInterface = reinterpret_cast<GetInterfaceFunction>(library.resolve("GetInterface"));
  if (getInterface == nullptr) {
    return fail(QStringLiteral("%1 has no GetInterface").arg(library.fileName()));
  }
  zu::variable::dialog::QtPage* page = getInterface(zu::variable::dialog::kPageInterfaceId);
  if (page == nullptr) {
    return fail(QStringLiteral("%1 offers no page").arg(library.fileName()));
  }
  page->addRef();

  QTextStream out(stdout);
  out << "module: " << library.fileName() << "\n";
  out << "title: " << fromWide(page->title()->c_str()) << "\n";
  const auto* groups = page->groupNames();
  for (const auto* group = groups->begin; group != groups->end; ++group) {
    out << "group: " << fromWide(group->c_str()) << "\n";
  }
  page->release();
  return 0;
}
