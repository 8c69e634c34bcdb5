// logging-page-preview: shows the Logging page module in a dialog that treats
// it as the host's variable-properties dialog does, or, without a window,
// takes screenshots of it and saves through it.
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <csignal>
#include <cstdio>
#include <new>
#include <optional>
#include <utility>

#include "preview/app/HeadlessApply.h"
#include "preview/app/PreviewDialog.h"
#include "preview/app/PreviewOptions.h"
#include "preview/app/PreviewTranslation.h"
#include "preview/app/StandardOutput.h"
#include "preview/changes/ChangeReport.h"
#include "preview/file/FileAccess.h"
#include "preview/file/FileName.h"
#include "preview/file/OutputFile.h"
#include "preview/file/PreviewError.h"
#include "preview/file/VariablesFile.h"
#include "preview/module/PageModule.h"

namespace {

using zu::preview::FileAccess;
using zu::preview::FileName;
using zu::preview::FileState;
using zu::preview::OutputFile;
using zu::preview::PageModule;
using zu::preview::PreviewDialog;
using zu::preview::PreviewError;
using zu::preview::PreviewOptions;
using zu::preview::VariablesDocument;
using zu::preview::VariablesFile;
using zu::preview::VariablesRewrite;

// A file name in the line comes out as the bytes the system has for it.
void say(const QString& line) {
  std::fprintf(stderr, "logging-page-preview: %s\n", FileName::encode(line).constData());
}

[[noreturn]] void fileFailure(const QString& message) {
  throw PreviewError(message, PreviewError::kFileStatus);
}

// The variables file's text, not yet read as one, and what messages call it.
struct VariablesText {
  QByteArray bytes;
  QString origin;
};

// seen gets the state of the file read.
VariablesText readVariables(const QString& path, std::optional<FileState>& seen) {
  if (!path.isEmpty()) {
    FileState read;
    QByteArray bytes = FileAccess::readRegular(path, VariablesFile::kSizeLimit, &read);
    seen = read;
    return {std::move(bytes), path};
  }
  QFile sample(QStringLiteral(":/sample-variables.json"));
  sample.open(QIODevice::ReadOnly);
  return {sample.readAll(), QStringLiteral("the embedded sample")};
}

QString screenshotName(int index, const QString& variable) {
  QString safe = variable;
  safe.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
  return QStringLiteral("%1-%2.png").arg(index + 1, 2, 10, QLatin1Char('0')).arg(safe);
}

QByteArray png(const QPixmap& image, const QString& path) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) {
    fileFailure(QStringLiteral("%1: cannot make the screenshot").arg(path));
  }
  return bytes;
}

void writeScreenshots(PreviewDialog& dialog, const QString& dirPath) {
  FileAccess::makeFolders(dirPath);
  const QDir dir(dirPath);
  for (int index = 0; index < dialog.variableCount(); ++index) {
    dialog.selectVariable(index);
    QCoreApplication::processEvents();
    const QString path = dir.filePath(screenshotName(index, dialog.variableName(index)));
    FileAccess::replaceEntry(path, png(dialog.grab(), path), QStringLiteral("the screenshot"));
    say(QStringLiteral("screenshot: %1").arg(QFileInfo(path).absoluteFilePath()));
  }
}

void takeScreenshots(const PageModule& module, const VariablesDocument& document,
                     const PreviewOptions& options) {
  PreviewDialog dialog(module, document, {options.outputPath, options.managerTool});
  // Laid out and painted as on screen, but never mapped to one.
  dialog.setAttribute(Qt::WA_DontShowOnScreen);
  dialog.show();
  writeScreenshots(dialog, options.screenshotDir);
}

// The file as the pages saved it, in its own place.
void applyAll(const PageModule& module, VariablesRewrite& file, const PreviewOptions& options,
              OutputFile& output) {
  const QStringList changes = zu::preview::HeadlessApply::run(module, file, options.managerTool);
  const bool writes = !options.dryRun && !options.outputPath.isEmpty();
  if (writes && !output.write(file)) {
    fileFailure(output.changedMessage());
  }
  zu::preview::ChangeReport::print(changes);
  if (options.dryRun) {
    say(QStringLiteral("dry run: nothing written"));
  } else {
    say(writes ? QStringLiteral("saved: %1").arg(options.outputPath)
               : QStringLiteral("saved: in memory only (no file to write to)"));
  }
}

// The file is read a variable at a time, so that a plant's file is never
// held as all of its variables at once; only screenshots, which show the
// dialog, read it whole.
int runHeadless(const PageModule& module, VariablesRewrite& file, const VariablesText& variables,
                const PreviewOptions& options, OutputFile& output) {
  if (!options.screenshotDir.isEmpty()) {
    takeScreenshots(module, VariablesFile::parse(variables.bytes, variables.origin), options);
  }
  if (options.apply || options.dryRun) {
    applyAll(module, file, options, output);
  }
  if (options.print) {
    zu::preview::StandardOutput::write(file.text());
  }
  return 0;
}

// The command line's arguments, each as FileName decodes it, so that a file name
// that is not UTF-8 reaches the system as the bytes it was given as.
QStringList fileArguments(int argc, char** argv) {
  QStringList arguments;
  for (int index = 0; index < argc; ++index) {
    arguments.append(FileName::decode(QByteArray(argv[index])));
  }
  return arguments;
}

// The output as it was read, where it is the variables file; another output is
// seen when the run first looks at it.
std::optional<FileState> outputRead(const PreviewOptions& options,
                                    const std::optional<FileState>& variablesRead) {
  return options.outputPath == options.variablesPath ? variablesRead : std::nullopt;
}

void sayLoaded(const PageModule& module) {
  say(QStringLiteral("page \"%1\" from %2").arg(module.title(), module.fileName()));
}

int run(const QStringList& arguments) {
  const PreviewOptions options = PreviewOptions::parse(arguments);
  zu::preview::PreviewTranslation translation;
  translation.install(options.translationPath);
  std::optional<FileState> variablesRead;
  VariablesText variables = readVariables(options.variablesPath, variablesRead);
  const std::optional<FileState> read = outputRead(options, variablesRead);
  if (options.headless()) {
    VariablesRewrite file(variables.bytes, variables.origin);
    const PageModule module(options.modulePath);
    sayLoaded(module);
    // Seen before any page runs, where it was not read.
    OutputFile output(options.outputPath, read);
    return runHeadless(module, file, variables, options, output);
  }
  // The document alone holds the text from here on, so that a save that
  // replaces its text frees the old one.
  VariablesDocument document =
      VariablesFile::parse(std::exchange(variables.bytes, {}), variables.origin);
  const PageModule module(options.modulePath);
  sayLoaded(module);
  PreviewDialog dialog(module, std::move(document),
                       {options.outputPath, options.managerTool, read});
  dialog.exec();
  return 0;
}

// A run without a window needs no display: unless the caller chose a
// platform, it runs on Qt's offscreen one, whatever DISPLAY or
// WAYLAND_DISPLAY name, so that a display that is gone cannot abort it. So
// does a command line the preview refuses where there is no display at all.
void runOffscreenWithoutWindow(int argc, char** argv) {
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    return;
  }
  const QStringList arguments = fileArguments(argc, argv);
  const bool noDisplay =
      qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
  if (PreviewOptions::runsWithoutWindow(arguments) ||
      (noDisplay && !PreviewOptions::opensDialog(arguments))) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
}

}  // namespace

int main(int argc, char** argv) {
  // A write past the file size limit fails with "File too large" and is told
  // as any failed write, rather than ending the run with the old file's
  // temporary and lock left behind.
  std::signal(SIGXFSZ, SIG_IGN);
  runOffscreenWithoutWindow(argc, argv);
  QApplication application(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("logging-page-preview"));
  QCoreApplication::setApplicationVersion(QStringLiteral(LOGGING_VERSION));
  try {
    return run(fileArguments(argc, argv));
  } catch (const PreviewError& failure) {
    say(failure.message());
    return failure.exitStatus();
  } catch (const std::bad_alloc&) {
    // Memory that runs out is the machine's, not the page's fault.
    say(QStringLiteral("not enough memory"));
    return PreviewError::kFileStatus;
  } catch (const std::exception& failure) {
    say(QStringLiteral("the page failed: %1").arg(QString::fromLocal8Bit(failure.what())));
    return PreviewError::kPageStatus;
  } catch (...) {
    say(QStringLiteral("the page threw an exception of unknown type"));
    return PreviewError::kPageStatus;
  }
}
