#pragma once

#include <QString>
#include <QStringList>

namespace zu::preview {

// The command line of the preview.
struct PreviewOptions {
  QString modulePath;
  QString variablesPath;  // empty: the embedded sample
  QString outputPath;     // where OK and Apply write: the variables file unless given
  QString translationPath;
  QString screenshotDir;
  bool managerTool = false;
  bool apply = false;
  bool dryRun = false;  // as apply, but nothing is written
  bool print = false;

  // Without a window: screenshots, saving and printing, then the program ends.
  bool headless() const { return !screenshotDir.isEmpty() || apply || dryRun || print; }

  // The arguments left once the application took Qt's own, with file names
  // as FileName decodes them. Ends the program on --help and --version, as
  // QCommandLineParser does. Raises PreviewError with the usage status for an
  // option it does not know, an argument that is no option, or an empty file
  // name.
  static PreviewOptions parse(const QStringList& arguments);

  // Whether the command line opens the dialog, and so needs a display: not for
  // a run without a window, for --help or --version, nor for a command line that parse()
  // refuses. Needs no application, so that it can be asked before one exists.
  static bool opensDialog(const QStringList& arguments);
  // Whether the command line asks for a run without a window or for the help,
  // whatever else it holds: Qt's own options (-style fusion, -reverse), which
  // the preview's parser does not know, leave the answer as it is.
  static bool runsWithoutWindow(const QStringList& arguments);
};

}  // namespace zu::preview
