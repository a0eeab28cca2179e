// Exports the events of a calendar document as an event text file, as the
// program's export does; see ExportEventsArguments::usage(). Exit status 0
// when done, 2 for bad arguments or a bad document or events file, 1 when the
// file could not be written.
#include "ExportEventsArguments.h"
#include "HeadlessTool.h"
#include "ToolDocuments.h"
#include "ToolExportView.h"

#include "document/CalendarDocument.h"
#include "exchange/eventfile/EventFileWriter.h"
#include "exchange/export/ExportControllers.h"
#include "model/Calendar.h"

#include <cstdio>

namespace {

constexpr int WriteFailed = 1;
constexpr int BadInput = 2;

int fail(int status, const QString &message)
{
    std::fprintf(stderr, "export_events: %s\n", qPrintable(message));
    if (status == BadInput)
        std::fprintf(stderr, "%s\n", qPrintable(ExportEventsArguments::usage()));
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    const HeadlessTool tool(argc, argv);
    std::variant<ExportEventsArguments, QString> parsed = ExportEventsArguments::parse(HeadlessTool::arguments());
    if (const QString *fault = std::get_if<QString>(&parsed))
        return fail(BadInput, *fault);
    const ExportEventsArguments &asked = std::get<ExportEventsArguments>(parsed);
    HeadlessTool::useLocale(asked.locale);
    std::variant<std::unique_ptr<CalendarDocument>, QString> opened =
        ToolDocuments::openOrMakeWithEvents(asked.documentPackage, asked.eventsFile, asked.firstMonth, asked.months);
    if (const QString *fault = std::get_if<QString>(&opened))
        return fail(BadInput, *fault);
    CalendarDocument &document = *std::get<std::unique_ptr<CalendarDocument>>(opened);

    ToolExportView view(document);
    ExportControllers hub(&view);
    const auto outcome = hub.eventFileExportController().exportToTextFile(
        asked.outFile, asked.tabSeparated ? EventFileFormat::TabSeparated : EventFileFormat::CommaSeparated);
    if (outcome == EventFileExportController::Outcome::Failed)
        return fail(WriteFailed, tool.prompter().alerts().join(u' '));
    const qsizetype written =
        outcome == EventFileExportController::Outcome::Written ? EventFileWriter::exportedEvents(*document.calendar()).size() : 0;
    std::printf("exported %lld\n", qint64(written));
    return 0;
}
