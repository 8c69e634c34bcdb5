#include "preview/app/PreviewOptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <initializer_list>

#include "preview/disk/PreviewError.h"
#include "preview/module/PageModule.h"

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
    if (parser.isSet(*option) && parser.value(*option).isEmpty()) {
      refuse(parser, QStringLiteral("--%1 needs a value").arg(option->names().constFirst()));
    }
  }
}

// What the program does, and its exit statuses, which the manual page takes
// from the help as help2man reads it.
QString description() {
  const auto status = [](int value, const char* meaning) {
    return QStringLiteral("\n  %1  %2")
        .arg(value, -2)
        .arg(QCoreApplication::translate("PreviewOptions", meaning));
  };
  return QCoreApplication::translate("PreviewOptions",
                                     "Shows the Logging page of a variables file the way the "
                                     "host's variable-properties dialog does.") +
         QStringLiteral("\n\n") + QCoreApplication::translate("PreviewOptions", "Exit status:") +
         status(0, "success") +
         status(PreviewError::kFileStatus,
                "a file or standard output cannot be read, parsed or written") +
         status(PreviewError::kModuleStatus,
                "the module cannot be loaded, has no GetInterface or offers no page") +
         status(PreviewError::kPageStatus, "a page operation threw an exception") +
         status(PreviewError::kUsageStatus, "a command line it does not take (EX_USAGE)");
}

// Every option of the preview, on a parser that needs no application yet.
struct OptionTable {
  QCommandLineParser parser;
  QCommandLineOption help = parser.addHelpOption();
  // Prints the application's name and version, as help2man reads them.
  QCommandLineOption version = parser.addVersionOption();
  QCommandLineOption module{
      "module", "The page module to load (default: beside the program, or installed).", "PATH"};
  QCommandLineOption variables{
      "variables", "The variables file (JSON). Without it, an embedded sample.", "FILE"};
  QCommandLineOption output{"output", "Where OK and Apply write (default: the variables file).",
                            "FILE"};
  QCommandLineOption translation{
      "translation", "A Qt translation (.qm) installed before the page is made.", "FILE.qm"};
  QCommandLineOption managerTool{"manager-tool", "Run in the manager-tool context."};
  QCommandLineOption screenshot{
      "screenshot", "Write one PNG of the dialog per variable into DIR, without a window.", "DIR"};
  QCommandLineOption apply{
      "apply",
      "Open each variable's page, save it as OK does and write the file, without a window; "
      "every change written is told on standard error, one line each."};
  QCommandLineOption dryRun{
      "dry-run", "As --apply, telling every change it would write, but writing nothing."};
  QCommandLineOption print{"print", "Write the resulting variables as JSON to standard output."};

  OptionTable() {
    parser.setApplicationDescription(description());
    parser.addOptions(
        {module, variables, output, translation, managerTool, screenshot, apply, dryRun, print});
  }

  // --help, --help-all or --version: QCommandLineParser answers and ends the program.
  bool asksForHelp() const {
    return parser.isSet(help) || parser.isSet(QStringLiteral("help-all")) || parser.isSet(version);
  }

  // The options as given; the module's default is left to the caller.
  PreviewOptions read() const {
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
};

}  // namespace

PreviewOptions PreviewOptions::parse(const QStringList& arguments) {
  OptionTable table;
  QCommandLineParser& parser = table.parser;
  if (!parser.parse(arguments)) {
    refuse(parser, parser.errorText());
  }
  if (table.asksForHelp()) {
    // Prints the help (for --help-all with Qt's own options too) or the
    // version, and ends the program.
    parser.process(arguments);
  }
  if (!parser.positionalArguments().isEmpty()) {
    refuse(parser, QStringLiteral("unexpected argument \"%1\": files are given with "
                                  "--variables and --output")
                       .arg(parser.positionalArguments().constFirst()));
  }
  refuseEmptyValues(parser, {&table.module, &table.variables, &table.output, &table.translation,
                             &table.screenshot});
  PreviewOptions options = table.read();
  if (!parser.isSet(table.module)) {
    options.modulePath = PageModule::defaultPath();
  }
  return options;
}

bool PreviewOptions::opensDialog(const QStringList& arguments) {
  OptionTable table;
  return table.parser.parse(arguments) && !table.asksForHelp() &&
         table.parser.positionalArguments().isEmpty() && !table.read().headless();
}

bool PreviewOptions::runsWithoutWindow(const QStringList& arguments) {
  OptionTable table;
  // Qt's own options are single-dash words (-reverse, -style): read as one
  // option each, not as letters, so that -reverse is no -v.
  table.parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  // Fails on an option it does not know, but takes every one it knows.
  table.parser.parse(arguments);
  return table.asksForHelp() || table.read().headless();
}

}  // namespace zu::preview
