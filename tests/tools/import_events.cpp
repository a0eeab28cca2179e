// Imports events into a calendar document as the program's importers do; see
// ImportEventsArguments::usage(). Exit status 0 when the import ran whole, 3
// when anything was cut short (events past what one import adds, dates past
// what it lists, series past their copies or steps; what came in is kept
// and saved), 2 for bad
// arguments or a source refused whole (nothing changed then), 1 when the
// document could not be saved.
#include "EventDump.h"
#include "HeadlessTool.h"
#include "ImportEventsArguments.h"
#include "ImportSources.h"
#include "ToolDocuments.h"

#include "document/CalendarDocument.h"
#include "document/DocumentPackage.h"
#include "exchange/import/ImportControllers.h"
#include "exchange/import/ImportReport.h"
#include "platform/memory/ProcessEnd.h"
#include "platform/runloop/EventLoopTurn.h"

#include <cstdio>

namespace {

constexpr int SaveFailed = 1;
constexpr int BadInput = 2;
constexpr int CutShort = 3;

int fail(int status, const QString &message)
{
    std::fprintf(stderr, "import_events: %s\n", qPrintable(message));
    if (status == BadInput)
        std::fprintf(stderr, "%s\n", qPrintable(ImportEventsArguments::usage()));
    return status;
}

void print(const QString &text)
{
    if (!text.isEmpty())
        std::printf("%s\n", text.toUtf8().constData());
}

} // namespace

int main(int argc, char **argv)
{
    const HeadlessTool tool(argc, argv);
    std::variant<ImportEventsArguments, QString> parsed = ImportEventsArguments::parse(HeadlessTool::arguments());
    if (const QString *fault = std::get_if<QString>(&parsed))
        return fail(BadInput, *fault);
    const ImportEventsArguments &asked = std::get<ImportEventsArguments>(parsed);
    HeadlessTool::useLocale(asked.locale);
    std::variant<std::unique_ptr<CalendarDocument>, QString> opened =
        ToolDocuments::openOrMake(asked.documentPackage, asked.firstMonth, asked.months);
    if (const QString *fault = std::get_if<QString>(&opened))
        return fail(BadInput, *fault);
    CalendarDocument &document = *std::get<std::unique_ptr<CalendarDocument>>(opened);

    ImportControllers hub(&document);
    const ImportReport report = asked.source->run(hub, asked);
    EventLoopTurn::finish();
    for (const QString &alert : tool.prompter().alerts())
        std::fprintf(stderr, "import_events: %s\n", qPrintable(alert));
    if (!report.leftOut.isEmpty())
        std::fprintf(stderr, "import_events: %d events left out, the import cut short\n", int(report.leftOut.size()));
    if (!report.cutSeries.isEmpty())
        std::fprintf(stderr, "import_events: %d series cut short\n", int(report.cutSeries.size()));
    if (!report.datesLeftOutLines.isEmpty())
        std::fprintf(stderr, "import_events: dates of %d lines left out, the import cut short\n",
                     int(report.datesLeftOutLines.size()));
    if (report.expandedSeries)
        std::fprintf(stderr, "import_events: %d series expanded into copies\n", report.expandedSeries);
    for (const QString &zone : report.unknownZones)
        std::fprintf(stderr, "import_events: unknown time zone %s read as floating\n", qPrintable(zone));
    if (report.refusal)
        return fail(BadInput, QStringLiteral("%1 \"%2\" refused: %3 %4")
                                  .arg(asked.source->option, asked.sourceValue, report.refusal->localizedFailureReason,
                                       report.refusal->detail));
    if (!asked.savePackage.isEmpty()) {
        if (const std::optional<DocumentError> error =
                DocumentPackage::saveAs(document, DocumentPackage::packagePathForChosenPath(asked.savePackage)))
            return fail(SaveFailed, QStringLiteral("--save \"%1\" cannot be written: %2 %3")
                                        .arg(asked.savePackage, error->localizedFailureReason, error->detail));
    }
    if (asked.dump)
        print(EventDump::storedEvents(*document.calendar()));
    if (!asked.firstDay.isNull())
        print(EventDump::days(*document.calendar(), asked.firstDay, asked.lastDay));
    std::printf("created %d, updated %d, invalid %d, outside %d\n", report.created, report.updated,
                int(report.invalidLines.size()), report.outside);
    const int status = report.cutShort() || report.cancelled ? CutShort : 0;
    // Like the program, which keeps the document open after an import.
    endProcessLeavingMemoryToTheSystem(status);
    return status;
}
