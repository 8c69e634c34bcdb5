// logging-page-preview: shows the Logging page module in a dialog that treats
// it as the host's variable-properties dialog does, or, without a window,
// takes screenshots of it and saves through it.
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>
#include <QTranslator>
#include <cstdio>

#include "preview/ChangeReport.h"
#include "preview/FileAccess.h"
#include "preview/PageModule.h"
#include "preview/PreviewDialog.h"
#include "preview/PreviewError.h"
#include "preview/PreviewOptions.h"
#include "preview/VariablesFile.h"

namespace {

using zu::preview::FileAccess;
using zu::preview::PreviewDialog;
using zu::preview::PreviewError;
using zu::preview::PreviewOptions;
using zu::preview::VariablesFile;

// Messages go to stderr, so that stdout carries the printed JSON without them.
void say(const QString& line) {
  std::fprintf(stderr, "logging-page-preview: %s\n", qPrintable(line));
}

[[noreturn]] void fileFailure(const QString& message) {
  throw PreviewError(message, PreviewError::kFileStatus);
}

// Qt keeps only a pointer to the translator, so the caller owns it and must keep it alive while it
// is installed. An empty path leaves the texts untranslated.
void installTranslation(const QString& path, QTranslator& translator) {
  if (path.isEmpty()) {
    return;
  }
  if (!translator.load(path)) {
    fileFailure(QStringLiteral("%1: cannot load the translation").arg(path));
  }
  QCoreApplication::installTranslator(&translator);
}

zu::preview::VariablesDocument readVariables(const QString& path) {
  if (!path.isEmpty()) {
    return VariablesFile::read(path);
  }
  // The ":/" prefix names a Qt resource, so the sample needs no file on disk.
  QFile sample(QStringLiteral(":/sample-variables.json"));
  sample.open(QIODevice::ReadOnly);
  return VariablesFile::parse(sample.readAll(), QStringLiteral("the embedded sample"));
}

QString screenshotName(int index, const QString& variable) {
  QString safe = variable;
  safe.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
  // The number is padded to two digits and counts from 1: index 0 and "Main.Tank 1" give
  // "01-Main.Tank_1.png", and index 99 gives "100-". It also keeps names apart that become equal
  // once cleaned, such as "a b" and "a_b".
  return QStringLiteral("%1-%2.png").arg(index + 1, 2, 10, QLatin1Char('0')).arg(safe);
}

QByteArray png(const QPixmap& image, const QString& path) {
  QByteArray bytes;
  // The image is encoded in memory first, so a failed encoding throws before the entry at path is
  // touched.
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) {
    fileFailure(QStringLiteral("%1: cannot make the screenshot").arg(path));
  }
  return bytes;
}

void writeScreenshots(PreviewDialog& dialog, const QString& dirPath) {
  QDir dir(dirPath);
  // Makes the folder itself along with missing parents, and succeeds too where it already exists.
  if (!dir.mkpath(QStringLiteral("."))) {
    fileFailure(QStringLiteral("%1: cannot make the folder").arg(dirPath));
  }
  for (int index = 0; index < dialog.variableCount(); ++index) {
    dialog.selectVariable(index);
    // Lets the events queued by the selection run before the dialog is grabbed.
    QCoreApplication::processEvents();
    const QString path = dir.filePath(screenshotName(index, dialog.variableName(index)));
    FileAccess::replaceEntry(path, png(dialog.grab(), path), QStringLiteral("the screenshot"));
    say(QStringLiteral("screenshot: %1").arg(QFileInfo(path).absoluteFilePath()));
  }
}

void printChanges(const zu::preview::VariablesDocument& stored,
                  const zu::preview::VariablesDocument& saved) {
  for (std::size_t index = 0; index < saved.variables.size(); ++index) {
    // Variables are paired by position, so both documents must hold the same variables in the same
    // order.
    zu::preview::ChangeReport::print(stored.variables[index], saved.variables[index]);
  }
}

void applyAll(PreviewDialog& dialog, const PreviewOptions& options) {
  for (int index = 0; index < dialog.variableCount(); ++index) {
    dialog.selectVariable(index);
  }
  // A copy rather than a reference, so it still holds the values from before apply when the
  // changes are printed.
  const zu::preview::VariablesDocument stored = dialog.document();
  if (!dialog.apply()) {
    fileFailure(dialog.statusText());
  }
  printChanges(stored, dialog.document());
  // Tested after the changes are printed, so a dry run reports them as well.
  if (options.dryRun) {
    say(QStringLiteral("dry run: nothing written"));
    return;
  }
  say(options.outputPath.isEmpty() ? QStringLiteral("saved: in memory only (no file to write to)")
                                   : QStringLiteral("saved: %1").arg(options.outputPath));
}

// The order counts: screenshots show the dialog before anything is applied, and the JSON printed
// last holds what was applied.
int runHeadless(PreviewDialog& dialog, const PreviewOptions& options) {
  // Laid out and painted as on screen, but never mapped to one.
  dialog.setAttribute(Qt::WA_DontShowOnScreen);
  // The attribute has to be set before this call, or the window would appear.
  dialog.show();
  if (!options.screenshotDir.isEmpty()) {
    writeScreenshots(dialog, options.screenshotDir);
  }
  if (options.apply || options.dryRun) {
    applyAll(dialog, options);
  }
  if (options.print) {
    QTextStream(stdout) << VariablesFile::toJson(dialog.document());
  }
  return 0;
}

int run(const PreviewOptions& options) {
  // Declared first so that it outlives the dialog, and installed before the module loads, because
  // PageModule asks for the page's title in its constructor.
  QTranslator translator;
  installTranslation(options.translationPath, translator);
  zu::preview::VariablesDocument document = readVariables(options.variablesPath);
  // Stands before the dialog because locals are destroyed in reverse order: the dialog goes first,
  // while the module object still exists.
  const zu::preview::PageModule module(options.modulePath);
  say(QStringLiteral("page \"%1\" from %2").arg(module.title(), module.fileName()));
  // A dry run saves in memory only.
  const QString outputPath = options.dryRun ? QString() : options.outputPath;
  PreviewDialog dialog(module, std::move(document), {outputPath, options.managerTool});
  if (options.headless()) {
    return runHeadless(dialog, options);
  }
  // Blocks until the dialog closes. Its result is not looked at, so accepting and cancelling both
  // end with status 0.
  dialog.exec();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("logging-page-preview"));
  const PreviewOptions options = PreviewOptions::parse(application);
  try {
    return run(options);
  } catch (const PreviewError& failure) {
    // This handler comes first so that a PreviewError ends the program with the status it carries;
    // other standard exceptions end it with 3.
    say(failure.message());
    return failure.exitStatus();
  } catch (const std::exception& failure) {
    say(QStringLiteral("the page failed: %1").arg(QString::fromLocal8Bit(failure.what())));
    return 3;
  }
}
