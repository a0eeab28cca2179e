/*
 * Turns the export tool's command line into a filled ExportEventsArguments or a message for the
 * user. parse registers the options, lets ToolOptions run their handlers over the arguments, and
 * only then checks what one option alone can't show, such as a missing partner.
 */
#include "ExportEventsArguments.h"

#include "ExchangeToolOptions.h"

QString ExportEventsArguments::usage()
{
    return QStringLiteral(
        "usage: export_events (--document PACKAGE | --events FILE --from YYYY-MM --months N) --out PATH\n"
        "                     [--format tab|csv] [--locale NAME]\n"
        "Exports the events of a saved document, or of a new calendar over the months holding the events of\n"
        "FILE (the page renderer's events file), as an event text file at PATH, tab-separated unless --format\n"
        "says csv, with the short date patterns of NAME (such as de_DE). The last line tells how many events\n"
        "were written; a calendar without events writes no file. Exit status 0 when done, 2 for bad\n"
        "arguments or a bad document or events file, 1 when the file could not be written.");
}

std::variant<ExportEventsArguments, QString> ExportEventsArguments::parse(const QStringList &arguments)
{
    // The handlers hold references into this object, so it must stay in place until options.parse
    // has run.
    ExportEventsArguments parsed;
    ToolOptions options;
    ExchangeToolOptions::addDocument(options, parsed.documentPackage);
    ExchangeToolOptions::addMonths(options, parsed.firstMonth, parsed.months);
    ExchangeToolOptions::addFormat(options, parsed.tabSeparated);
    ExchangeToolOptions::addLocale(options, parsed.locale);
    options.add(QStringLiteral("--events"), 1, [&parsed](const QStringList &values) {
        // The file name is taken as it stands; nothing here opens the file.
        parsed.eventsFile = values.first();
        return std::optional<QString>();
    });
    options.add(QStringLiteral("--out"), 1, [&parsed](const QStringList &values) {
        parsed.outFile = values.first();
        return std::optional<QString>();
    });
    if (std::optional<QString> fault = options.parse(arguments))
        return *fault;
    // Needs the values that the parse above has filled in, since the options may come in any
    // order.
    if (std::optional<QString> fault = ExchangeToolOptions::checkDocumentOrEvents(
            parsed.documentPackage, parsed.eventsFile, parsed.firstMonth, parsed.months))
        return *fault;
    // Checked last, so a fault in the choice of source is reported before a missing --out.
    if (parsed.outFile.isEmpty())
        return QStringLiteral("--out PATH is missing");
    return parsed;
}
