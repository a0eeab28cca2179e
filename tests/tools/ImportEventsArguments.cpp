/*
 * Reads the import tool's command line into one struct, or gives back a text saying what is wrong
 * with it. Options are first registered with callbacks that write straight into the result;
 * parsing then runs them, and checks that span several options come last. The table from
 * importSources() drives both the usage text and the source options, so the two name the same
 * sources. The result keeps a pointer into that table, which therefore has to outlive the parsed
 * arguments.
 */
#include "ImportEventsArguments.h"

#include "ExchangeToolOptions.h"
#include "ImportSources.h"

#include "model/ModelLimits.h"

QString ImportEventsArguments::usage()
{
    // One line for each source, put in at the %1 after "SOURCE is one of". The text holds no other
    // numbered placeholder, and a percent sign followed by a digit would become one.
    QString sources;
    for (const ImportSource &source : importSources())
        sources += QStringLiteral("  %1 %2: %3\n").arg(source.option, source.valueName, source.description);
    return QStringLiteral(
               "usage: import_events [--document PACKAGE | --from YYYY-MM --months N] SOURCE [--format tab|csv]\n"
               "                     [--pictures DIR] [--no-library] [--tick 0|1|2|-1] [--locale NAME] [--update]\n"
               "                     [--save PACKAGE] [--user NAME --password-file FILE [--calendar NAME]... [--list]\n"
               "                     [--ca-file FILE] [--plain-http-loopback]]\n"
               "                     [--dump] [--days FROM TO]\n"
               "Imports events into a saved document, a new calendar over the months, or a new document as the\n"
               "program makes one, as the program's import does, with NAME (such as de_DE) as the user's locale.\n"
               "SOURCE is one of:\n%1"
               "--pictures DIR makes the pictures' new folder in DIR instead of the picture library; --no-library\n"
               "answers No to putting them into the library (without --pictures they go to a temporary folder).\n"
               "--tick ticks a holiday list's holidays: 0 all, 1 those inside the calendar, 2 (the default) those\n"
               "from its start on, -1 none.\n"
               "--user and --password-file name a server account's user and the file holding its password (never\n"
               "the password itself); --calendar (again for more) picks its calendars or address books, all\n"
               "when none; --list prints their names and imports nothing; --ca-file trusts the certificates in\n"
               "FILE besides the system's; --plain-http-loopback, for tests only, allows http to 127.0.0.1.\n"
               "--update lets events that came from the same source before take its values. --save writes the\n"
               "document as PACKAGE. --dump prints one line per stored event: kind (single, series, detached),\n"
               "all-day 1/0, start, end, title, rule, exception dates, sync identifier and fill (#RRGGBB), by\n"
               "tabs. --days prints, for each day from FROM to TO (YYYYMMDD) that has events, the day and its\n"
               "titles in the order the day lists give them. Titles escape \\\\, tab, line feed and carriage\n"
               "return. The last line is \"created N, updated N, invalid N, outside N\". Exit status 0 when the\n"
               "import ran whole (rows it could not read included), 3 when anything was cut short (events past\n"
               "what one import adds, dates past what it lists, series or repeats past their copies or steps;\n"
               "what came in before is kept and saved), 2 for bad arguments or a source refused whole, 1 when\n"
               "the document could not be saved.")
        .arg(sources);
}

std::variant<ImportEventsArguments, QString> ImportEventsArguments::parse(const QStringList &arguments)
{
    // The callbacks below hold references to this object and its fields, so it must stay in place
    // until options.parse() has run.
    ImportEventsArguments parsed;
    ToolOptions options;
    ExchangeToolOptions::addDocument(options, parsed.documentPackage);
    ExchangeToolOptions::addMonths(options, parsed.firstMonth, parsed.months);
    ExchangeToolOptions::addFormat(options, parsed.tabSeparated);
    ExchangeToolOptions::addLocale(options, parsed.locale);
    options.addFlag(QStringLiteral("--update"), parsed.update);
    options.addFlag(QStringLiteral("--no-library"), parsed.noLibrary);
    // A callback's empty optional means the value was accepted; a text in it is the fault that
    // parsing reports.
    options.add(QStringLiteral("--pictures"), 1, [&parsed](const QStringList &values) {
        parsed.picturesFolder = values.first();
        return std::optional<QString>();
    });
    options.add(QStringLiteral("--tick"), 1, [&parsed](const QStringList &values) -> std::optional<QString> {
        // The bounds are inclusive: -1 and 2 are accepted, while 3 or a word gives no value and is
        // refused, leaving the default of 2 untouched.
        const std::optional<int> tick = readInteger(values.first(), -1, 2);
        if (!tick)
            return refusedValue(QStringLiteral("--tick"), values.first(), QStringLiteral("0, 1, 2 or -1"));
        parsed.tick = *tick;
        return std::nullopt;
    });
    // Makes a callback that stores an option's one value in `field`. The inner lambda refers to
    // the member of `parsed` that was passed in, not to anything local to this helper, so it stays
    // usable after the helper returns.
    const auto text = [](QString &field) {
        return [&field](const QStringList &values) {
            field = values.first();
            return std::optional<QString>();
        };
    };
    options.add(QStringLiteral("--user"), 1, text(parsed.user));
    options.add(QStringLiteral("--password-file"), 1, text(parsed.passwordFile));
    options.add(QStringLiteral("--ca-file"), 1, text(parsed.caFile));
    options.add(QStringLiteral("--calendar"), 1, [&parsed](const QStringList &values) {
        // Appends where the other text options assign, so each further --calendar adds a name.
        // With none given the list stays empty, which stands for all of them.
        parsed.collections.append(values.first());
        return std::optional<QString>();
    });
    options.addFlag(QStringLiteral("--list"), parsed.listCollections);
    options.addFlag(QStringLiteral("--plain-http-loopback"), parsed.plainHttpLoopback);
    options.addFlag(QStringLiteral("--dump"), parsed.dump);
    options.add(QStringLiteral("--save"), 1, [&parsed](const QStringList &values) {
        parsed.savePackage = values.first();
        return std::optional<QString>();
    });
    options.add(QStringLiteral("--days"), 2, [&parsed](const QStringList &values) -> std::optional<QString> {
        parsed.firstDay = readDay(values.at(0));
        parsed.lastDay = readDay(values.at(1));
        const QString days = values.join(u' ');
        // The null checks come before the comparison, so only two readable days are compared. The
        // same day twice is a valid span of one day.
        if (parsed.firstDay.isNull() || parsed.lastDay.isNull() || parsed.lastDay < parsed.firstDay)
            return refusedValue(QStringLiteral("--days"), days, QStringLiteral("two days YYYYMMDD, the first not after the second"));
        // The difference leaves out the first day, so >= makes CenturyOfDays the largest count
        // with both ends included: a difference of CenturyOfDays - 1 passes, and one more is
        // refused.
        if (parsed.lastDay.daysSinceDate(parsed.firstDay) >= CenturyOfDays)
            return refusedValue(QStringLiteral("--days"), days, QStringLiteral("a span of at most a century"));
        return std::nullopt;
    });
    for (const ImportSource &source : importSources()) {
        // `source` is captured by reference and its address kept in the result, so importSources()
        // has to hand out the same lasting entries at each call, not a copy that ends with this
        // loop.
        options.add(source.option, 1, [&parsed, &source](const QStringList &values) -> std::optional<QString> {
            // Compares addresses, so this holds only for the same table entry given again. With
            // --ics A --ics B, sourceValue stays A and sourceValues becomes A, B.
            if (parsed.source == &source && source.repeatable) {
                parsed.sourceValues.append(values.first());
                return std::nullopt;
            }
            // Also reached when a source that is not repeatable is given twice; the message then
            // names the same option on both sides.
            if (parsed.source)
                return QStringLiteral("%1 and %2: one source at a time").arg(parsed.source->option, source.option);
            parsed.source = &source;
            parsed.sourceValue = values.first();
            parsed.sourceValues = {values.first()};
            return std::nullopt;
        });
    }
    // Runs the callbacks, so the fields hold what was given only from here on. The first fault
    // ends the parse, and no half-filled result is returned.
    if (std::optional<QString> fault = options.parse(arguments))
        return *fault;
    if (std::optional<QString> fault =
            ExchangeToolOptions::checkDocumentChoice(parsed.documentPackage, parsed.firstMonth, parsed.months))
        return *fault;
    // Has to come before the two checks below, which read through the source pointer.
    if (!parsed.source)
        return QStringLiteral("no source given");
    // Only a source marked as a server needs the two options. Either one missing is enough to
    // refuse, and the text names the source option that was used.
    if (parsed.source->server && (parsed.user.isEmpty() || parsed.passwordFile.isEmpty()))
        return QStringLiteral("%1 needs --user and --password-file").arg(parsed.source->option);
    // Checked after parsing rather than in the callbacks, because --pictures may stand before the
    // source on the command line, when it is not yet known whether that source takes pictures.
    if ((!parsed.picturesFolder.isEmpty() || parsed.noLibrary) && !parsed.source->takesPictures)
        return QStringLiteral("--pictures and --no-library go with a source that has pictures (--ov4)");
    return parsed;
}
