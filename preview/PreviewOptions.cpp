/*
 * Turns the program's arguments into a PreviewOptions value. The options are declared first, then
 * the arguments are parsed and checked, and only then are the fields filled. A caller therefore
 * gets either a complete value or a PreviewError whose text ends with the usage. A valid command
 * line with --help ends the program instead.
 */
#include "preview/PreviewOptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <initializer_list>

#include "preview/PageModule.h"
#include "preview/PreviewError.h"

namespace zu::preview {

namespace {

// The reason on the first line, the usage after it.
[[noreturn]] void refuse(const QCommandLineParser& parser, const QString& reason) {
  throw PreviewError(reason + QLatin1Char('\n') + parser.helpText().trimmed(),
                     PreviewError::kUsageStatus);
}

// An option given with an empty value would otherwise fall back to its
// default as if it had not been given.
void refuseEmptyValues(const QCommandLineParser& parser,
                       const std::initializer_list<const QCommandLineOption*>& withValues) {
  for (const QCommandLineOption* option : withValues) {
    // isSet() tells an empty --output= apart from no --output at all, since the text alone would
    // be empty for both.
    if (parser.isSet(*option) && parser.value(*option).isEmpty()) {
      refuse(parser, QStringLiteral("--%1 needs a value").arg(option->names().constFirst()));
    }
  }
}

}  // namespace

PreviewOptions PreviewOptions::parse(const QCoreApplication& application) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QCoreApplication::translate(
      "PreviewOptions",
      "Shows the Logging page of a variables file the way the host's variable-properties "
      "dialog does."));
  const QCommandLineOption help = parser.addHelpOption();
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
  // parse() is used rather than process(), which would print the error for an unknown option and
  // end the program itself instead of letting the caller handle it.
  if (!parser.parse(application.arguments())) {
    refuse(parser, parser.errorText());
  }
  // Reached only when parsing succeeded, so --help next to an unknown option is refused.
  // showHelp() does not return.
  if (parser.isSet(help)) {
    parser.showHelp();
  }
  // A bare file name such as vars.json is refused rather than ignored; otherwise the embedded
  // sample would be shown in place of that file.
  if (!parser.positionalArguments().isEmpty()) {
    refuse(parser, QStringLiteral("unexpected argument \"%1\": files are given with "
                                  "--variables and --output")
                       .arg(parser.positionalArguments().constFirst()));
  }
  refuseEmptyValues(parser, {&module, &variables, &output, &translation, &screenshot});

  PreviewOptions options;
  // Without --module this yields the default path given above; the other options have no default
  // and yield an empty text.
  options.modulePath = parser.value(module);
  options.variablesPath = parser.value(variables);
  // With --variables a.json alone the output is a.json too; with neither option it stays empty,
  // and the dialog then saves in memory only.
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
