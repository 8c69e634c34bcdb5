#pragma once

#include <QString>

class QCoreApplication;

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

  // Ends the program on --help, as QCommandLineParser does. Raises
  // PreviewError with the usage status for an option it does not know, an
  // argument that is no option, or an empty file name.
  static PreviewOptions parse(const QCoreApplication& application);
};

}  // namespace zu::preview
