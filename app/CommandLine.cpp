/*
 * Turns the program's arguments into a CommandLine value and supplies the usage text. parse lets
 * Qt split the arguments, copies the results into plain fields and then checks the combinations Qt
 * knows nothing about. A wrong command line is reported only through the error field, so callers
 * must look at it before they act on the others.
 */
#include "app/CommandLine.h"

#include <QCommandLineParser>

namespace {

const QString ScreenshotOption = QStringLiteral("screenshot");
const QString PrintPdfOption = QStringLiteral("print-pdf");

} // namespace

CommandLine CommandLine::parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    // A single dash before a word then means the same as two: -version is read as --version, not
    // as a row of one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // The value name in the third place is what makes this option take a value. The options below
    // without one are plain switches.
    const QCommandLineOption screenshot(ScreenshotOption, QString(), QStringLiteral("PNG"));
    const QCommandLineOption printPdf(PrintPdfOption, QString(), QStringLiteral("PDF"));
    const QCommandLineOption checkUpdates(QStringLiteral("check-updates"));
    const QCommandLineOption version(QStringLiteral("version"));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    parser.addOptions({screenshot, printPdf, checkUpdates, version, help});

    CommandLine line;
    // parse() only reports a failure, whereas process() would print a message and end the program
    // itself. On this return the other fields keep their defaults.
    if (!parser.parse(arguments)) {
        line.error = parser.errorText();
        return line;
    }
    // value() gives an empty string for an option that was not given, so an empty path here does
    // not yet tell a missing option from an empty value.
    line.screenshotPath = parser.value(screenshot);
    line.printPdfPath = parser.value(printPdf);
    line.checkUpdates = parser.isSet(checkUpdates);
    line.showVersion = parser.isSet(version);
    line.showHelp = parser.isSet(help);
    line.documents = parser.positionalArguments();
    // isSet settles that question: "--screenshot=" is set with an empty path and is an error,
    // while leaving the option out is fine. The chain stops at the first rule broken, so one
    // message is reported even when several apply.
    if (parser.isSet(screenshot) && line.screenshotPath.isEmpty())
        line.error = QStringLiteral("--screenshot needs the path of the picture to write");
    else if (parser.isSet(printPdf) && line.printPdfPath.isEmpty())
        line.error = QStringLiteral("--print-pdf needs the path of the PDF to write");
    else if (!line.screenshotPath.isEmpty() && !line.printPdfPath.isEmpty())
        line.error = QStringLiteral("--screenshot and --print-pdf cannot be asked for together");
    else if (line.checkUpdates && (!line.screenshotPath.isEmpty() || !line.printPdfPath.isEmpty() || !line.documents.isEmpty()))
        line.error = QStringLiteral("--check-updates takes no documents and no other run");
    return line;
}

QString CommandLine::usage()
{
    // Written by hand, as the options in parse carry no descriptions. A change to those options or
    // to the Status values has to be made here too.
    return QStringLiteral(
        "Usage: orvane [--screenshot PNG] [--print-pdf PDF] [--check-updates] [--version]\n"
        "              [DOCUMENT...]\n"
        "\n"
        "Opens each DOCUMENT (an .orvane package, or the calendar.xml inside one)\n"
        "in its own window; with none, a new calendar.\n"
        "\n"
        "  --screenshot PNG  writes a picture of the front window once its page is\n"
        "                    drawn, then quits without saving anything\n"
        "  --print-pdf PDF   prints every page of each document's current layout\n"
        "                    into one PDF, then quits; no dialogs are shown\n"
        "  --check-updates   checks once for a newer release, records the check,\n"
        "                    prints the result code (1 failed, 2 free update,\n"
        "                    3 paid upgrade, 4 both, 5 nothing new) and the status\n"
        "                    line, and quits; no alerts are shown\n"
        "  --version         prints the version and quits\n"
        "\n"
        "Exit status: 0 on success, 1 when the picture or PDF cannot be written\n"
        "or the update check failed,\n"
        "2 on a bad argument or a document that does not open (named on stderr).\n"
        "Settings follow XDG_CONFIG_HOME, data XDG_DATA_HOME, pictures HOME.\n");
}
