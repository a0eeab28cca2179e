/*
 * Takes an import from the open panel to the closing alert. importEvents asks for the file and its
 * form and passes them to importFromTextFile, which has the file read on another thread and hands
 * the events to m_run to be added. Reading and adding each give a report, and the two are merged
 * before the user is told. A refused file is shown as an error and returned inside the report.
 */
#include "exchange/eventfile/EventFileImportController.h"

#include "document/CalendarDocument.h"
#include "exchange/ExchangeLog.h"
#include "exchange/eventfile/EventFileReading.h"
#include "exchange/import/ImportControllers.h"
#include "exchange/import/ImportOutcomeAlert.h"
#include "model/Calendar.h"
#include "platform/prompt/Prompter.h"
#include "platform/strings/LocalizedString.h"
#include "platform/values/Clock.h"

#include <QFileInfo>
#include <QScopedValueRollback>

namespace {

const QStringList ReadableExtensions{QStringLiteral("txt"), QStringLiteral("tab"), QStringLiteral("csv")};

} // namespace

EventFileImportController::EventFileImportController(ImportControllers &hub)
    : m_hub(hub)
    , m_run(hub)
{
}

void EventFileImportController::importEvents()
{
    // Puts the earlier value back on leaving. The nested rollback in importFromTextFile therefore
    // restores true, and the flag stays set until this method ends.
    const QScopedValueRollback inSequence(m_inImportSequence, true);
    FilePanelRequest request;
    request.title = ovString(QStringLiteral("ImportEventsPanelTitle"));
    request.allowedFileTypes = ReadableExtensions;
    // The order follows the numbers of EventFileFormat, commas 0 and tabs 1, because the
    // preselected and the chosen format are passed as those numbers.
    request.formats = {ovString(QStringLiteral("CommaSeparatedTextFormat")),
                       ovString(QStringLiteral("TabSeparatedTextFormat"))};
    request.format = int(EventFileFormat::TabSeparated);
    request.window = m_hub.sheetWindow();
    const std::optional<FileChoice> choice = Prompter::current().runOpenPanelWithFormats(request);
    // Checked on the chosen path as well: "A.CSV" passes, while "a.txt.bak" has the suffix "bak"
    // and is not imported.
    if (choice && ReadableExtensions.contains(QFileInfo(choice->path).suffix(), Qt::CaseInsensitive)) {
        const auto format = choice->format == int(EventFileFormat::TabSeparated) ? EventFileFormat::TabSeparated
                                                                                 : EventFileFormat::CommaSeparated;
        importFromTextFile(choice->path, format);
    }
    m_hub.setImporting(false);
}

ImportReport EventFileImportController::importFromTextFile(const QString &path, EventFileFormat format)
{
    // Also when the import was asked for without the panel: the status
    // panel's Cancel finds the importer by its sequence.
    const QScopedValueRollback inSequence(m_inImportSequence, true);
    CalendarDocument *document = m_hub.importTargetDocument();
    Calendar *calendar = document ? document->calendar() : nullptr;
    if (!calendar) {
        qCWarning(exchangeLog, "EventFileImportController::importFromTextFile: no document to import into");
        return {};
    }
    const auto refused = [](const DocumentError &error) {
        error.present();
        ImportReport report;
        report.refusal = error;
        return report;
    };
    // Asked before the thread starts, so a missing file, a folder or a file too large is refused
    // without any reading.
    if (const std::optional<DocumentError> error = EventFileReading::refusalOf(path))
        return refused(*error);
    // Gathered here and captured by value below, so the reading thread uses its own copies of
    // path, format and reader.
    const EventFileReading::Reader reader{QLocale(), Clock::today(), ImportRange::of(*calendar), m_hub.mostAdded()};
    using Reading = std::variant<EventFileRecords, DocumentError>;
    const std::optional<Reading> read = m_run.readOffMainThread<Reading>(
        ovString(QStringLiteral("ImportReadingEvents")), [path, format, reader](const std::atomic_bool &stop) {
            return EventFileReading::read(path, format, reader, stop);
        });
    // No value means the run handed back no result; a value may still hold an error, so that is
    // tested next.
    if (!read)
        return m_run.unread();
    if (const DocumentError *error = std::get_if<DocumentError>(&*read))
        return refused(*error);
    const EventFileRecords &records = std::get<EventFileRecords>(*read);
    ImportReport report =
        m_run.apply(records.events, ImportedEventWriter::Existing::Copied, ovString(QStringLiteral("ImportAddingEventsToDoc")));
    const ImportReport &rows = records.report;
    // Lines found by the reading go before those found by the adding: 3 and 9 followed by 5 give
    // 3, 9, 5, not a sorted list.
    report.invalidLines = rows.invalidLines + report.invalidLines;
    report.outside += rows.outside;
    report.leftOut = rows.leftOut + report.leftOut;
    // The reading sets its limit when its allowance turns a row away, so the larger of the two
    // figures is kept.
    report.mostEvents = std::max(report.mostEvents, rows.mostEvents);
    report.droppedRuleLines = rows.droppedRuleLines;
    ImportOutcomeAlert::present(report, QFileInfo(path).fileName(), m_hub.sheetWindow());
    return report;
}
