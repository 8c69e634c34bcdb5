#include "preview/PreviewOptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include "preview/PageModule.h"

namespace zu::preview {

PreviewOptions PreviewOptions::parse(const QCoreApplication& application) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QCoreApplication::translate(
      "PreviewOptions",
      "Shows the Logging page of a variables file the way the host's variable-properties "
      "dialog does."));
  parser.addHelpOption();
  const QCommandLineOption module(
      "module", "The page module to load (default: beside the program, or installed).", "PATH",
      PageModule::defaultPath());
  const QCommandLineOption variables(
      "variables", "The variables file (JSON). Without it, an embedded sample.", "FILE");
  const QCommandLineOption output(
      "output", "Where OK and Apply write (default: the variables file).", "FILE");
  const QCommandLineOption translation(
      "translation", "A Qt translation (.qm) installed before the page is made.", "FILE.qm");
  const QCommandLineOption managerTool("manager-tool", "Run in the manager-tool context.");
  const QCommandLineOption screenshot(
      "screenshot", "Write one PNG of the dialog per variable into DIR, without a window.", "DIR");
  const QCommandLineOption apply(
      "apply",
      "Open each variable's page, save it as OK does and write the file, without a window; "
      "every change written is told on standard error, one line each.");
  const QCommandLineOption dryRun(
      "dry-run", "As --apply, telling every change it would write, but writing nothing.");
  const QCommandLineOption print("print",
                                 "Write the resulting variables as JSON to standard output.");
  parser.addOptions(
      {module, variables, output, translation, managerTool, screenshot, apply, dryRun, print});
  parser.process(application);

  PreviewOptions options;
  options.modulePath = parser.value(module);
  options.variablesPath = parser.value(variables);
  options.outputPath = parser.isSet(output) ? parser.value(output) : options.variablesPath;
  options.translationPath = parser.value(translation);
  options.screenshotDir = parser.value(screenshot);
  options.managerTool = parser.isSet(managerTool);
  options.apply = parser.isSet(apply);
  options.dryRun = parser.isSet(dryRun);
  options.print = parser.isSet(print);
  return options;
}

}  // namespace zu::preview
