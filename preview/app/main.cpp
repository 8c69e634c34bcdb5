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
#include "preview/changes/ChangeReport.h"
#include "preview/disk/FileAccess.h"
#include "preview/disk/FileName.h"
#include "preview/disk/PreviewError.h"
#include "preview/module/PageModule.h"
#include "preview/session/VariablesSession.h"
#include "preview/text/VariablesText.h"

namespace {

using zu::preview::FileAccess;
using zu::preview::FileName;
using zu::preview::FileState;
using zu::preview::HeadlessApply;
using zu::preview::PageModule;
using zu::preview::PreviewDialog;
using zu::preview::PreviewError;
using zu::preview::PreviewOptions;
using zu::preview::VariablesSession;
using zu::preview::VariablesText;

// A file name in the line comes out as the bytes the system has for it.
void say(const QString& line) {
  std::fprintf(stderr, "logging-page-preview: %s\n", FileName::encode(line).constData());
}

[[noreturn]] void fileFailure(const QString& message) {
  throw PreviewError(message, PreviewError::kFileStatus);
}

// The variables file's text, not yet read as one, and what messages call it.
struct VariablesBytes {
  QByteArray bytes;
  QString origin;
};

// Standard output as the preview writes to it: every byte or a PreviewError
// with the file status, so that a full device or a closed pipe is not a
// success. Unbuffered, so that the write itself reports what the device
// says, rather than a flush at exit that nobody checks.
void writeStandardOutput(const QByteArray& bytes) {
  QFile out;
  if (!out.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered,
                QFileDevice::DontCloseHandle) ||
      std::fflush(stdout) != 0 || out.write(bytes) != bytes.size() || !out.flush()) {
    fileFailure(QStringLiteral("standard output: cannot write: %1").arg(out.errorString()));
  }
}

// seen gets the state of the file read.
VariablesBytes readVariables(const QString& path, std::optional<FileState>& seen) {
  if (!path.isEmpty()) {
    FileState read;
    QByteArray bytes = FileAccess::readRegular(path, FileAccess::kSizeLimit, &read);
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

void sayLoaded(const PageModule& module) {
  say(QStringLiteral("page \"%1\" from %2").arg(module.title(), module.fileName()));
}

// Laid out and painted as on screen, but never mapped to one. The dialog
// works on a session of its own, so that the run's pending changes are
// neither shown nor saved by it.
void takeScreenshots(const PageModule& module, const VariablesText& text,
                     const VariablesSession::Settings& settings, const QString& dirPath) {
  PreviewDialog dialog(std::make_unique<VariablesSession>(module, text, settings));
  dialog.setAttribute(Qt::WA_DontShowOnScreen);
  dialog.show();
  writeScreenshots(dialog, dirPath);
}

// The file as the pages saved it, in its own place.
void applyAll(VariablesSession& session, const QStringList& changes,
              const PreviewOptions& options) {
  const bool writes = !options.dryRun && !options.outputPath.isEmpty();
  if (writes && session.save() == VariablesSession::Saved::Refused) {
    fileFailure(session.changedMessage());
  }
  zu::preview::ChangeReport::print(changes);
  if (options.dryRun) {
    say(QStringLiteral("dry run: nothing written"));
  } else {
    say(writes ? QStringLiteral("saved: %1").arg(options.outputPath)
               : QStringLiteral("saved: in memory only (no file to write to)"));
  }
}

// The file is read once, a variable at a time, each saved by its page as the
// read meets it where the run applies, so that a plant's file is never held
// as all of its variables at once.
int runHeadless(const PageModule& module, VariablesBytes read,
                const VariablesSession::Settings& settings, const PreviewOptions& options) {
  const bool applies = options.apply || options.dryRun;
  const HeadlessApply::Opened opened =
      applies ? HeadlessApply::open(module, std::move(read.bytes), read.origin, settings)
              : HeadlessApply::Opened{
                    std::make_unique<VariablesSession>(module, std::move(read.bytes), read.origin,
                                                       settings, VariablesSession::Visit()),
                    {}};
  sayLoaded(module);
  VariablesSession& session = *opened.session;
  if (!options.screenshotDir.isEmpty()) {
    takeScreenshots(module, session.text(), settings, options.screenshotDir);
  }
  if (applies) {
    applyAll(session, opened.changes, options);
  }
  if (options.print) {
    writeStandardOutput(session.textToWrite());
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

// The module is loaded before the file is read, so that a run that applies
// saves each variable as the one read of the file meets it.
int run(const QStringList& arguments) {
  const PreviewOptions options = PreviewOptions::parse(arguments);
  zu::preview::PreviewTranslation translation;
  translation.install(options.translationPath);
  const PageModule module(options.modulePath);
  std::optional<FileState> variablesRead;
  VariablesBytes read = readVariables(options.variablesPath, variablesRead);
  const VariablesSession::Settings settings{options.outputPath, options.managerTool,
                                            options.variablesPath, variablesRead};
  if (options.headless()) {
    return runHeadless(module, std::move(read), settings, options);
  }
  auto session = std::make_unique<VariablesSession>(module, std::move(read.bytes), read.origin,
                                                    settings, VariablesSession::Visit());
  sayLoaded(module);
  PreviewDialog dialog(std::move(session));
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
