#include "exchange/eventfile/EventFileImportController.h"

#include "document/CalendarDocument.h"
#include "exchange/ExchangeConstants.h"
#include "exchange/ExchangeLog.h"
#include "exchange/calendars/SeriesReach.h"
#include "exchange/eventfile/EventFileHeader.h"
#include "exchange/eventfile/EventFileRowParser.h"
#include "exchange/eventfile/EventFileScanner.h"
#include "exchange/eventfile/EventFileText.h"
#include "exchange/import/EventImportSession.h"
#include "exchange/import/ImportAllowance.h"
#include "exchange/import/ImportControllers.h"
#include "exchange/import/ImportOutcomeAlert.h"
#include "model/Calendar.h"
#include "model/CalendarEvent.h"
#include "model/DisplayStyle.h"
#include "model/Recurrence.h"
#include "platform/files/BoundedFile.h"
#include "platform/prompt/Prompter.h"
#include "platform/strings/LocalizedString.h"
#include "platform/values/Clock.h"

#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>

#include <new>
#include <variant>

namespace {

const QStringList ReadableExtensions{QStringLiteral("txt"), QStringLiteral("tab"), QStringLiteral("csv")};
// The status panel is looked at every few rows, and shows progress every few.
constexpr int RowsBetweenCancelChecks = 3;
constexpr int RowsBetweenProgress = 5;

} // namespace

std::variant<QByteArray, DocumentError> EventFileImportController::readFile(const QString &path)
{
    std::variant<QByteArray, QString> bytes = BoundedFile::read(path, EventFileImportController::LargestFile);
    if (const QString *refusal = std::get_if<QString>(&bytes)) {
        if (*refusal == BoundedFile::tooLarge(EventFileImportController::LargestFile))
            return DocumentError::make(DocumentErrorCode::EventFileTooLarge, path);
        return DocumentError::make(DocumentErrorCode::EventFileUnreadable, path, *refusal);
    }
    return std::get<QByteArray>(std::move(bytes));
}

EventFileImportController::EventFileImportController(ImportControllers &hub)
    : m_hub(hub)
{
}

void EventFileImportController::importCancel()
{
    if (m_importing)
        m_cancelImport = true;
    m_hub.statusPanel().showStopping();
}

void EventFileImportController::importEvents()
{
    const QScopedValueRollback inSequence(m_inImportSequence, true);
    FilePanelRequest request;
    request.title = ovString(QStringLiteral("ImportEventsPanelTitle"));
    request.allowedFileTypes = ReadableExtensions;
    request.formats = {ovString(QStringLiteral("CommaSeparatedTextFormat")),
                       ovString(QStringLiteral("TabSeparatedTextFormat"))};
    request.format = int(EventFileFormat::TabSeparated);
    request.window = m_hub.sheetWindow();
    const std::optional<FileChoice> choice = Prompter::current().runOpenPanelWithFormats(request);
    if (choice && ReadableExtensions.contains(QFileInfo(choice->path).suffix(), Qt::CaseInsensitive)) {
        const auto format = choice->format == int(EventFileFormat::TabSeparated) ? EventFileFormat::TabSeparated
                                                                                 : EventFileFormat::CommaSeparated;
        importFromTextFile(choice->path, format);
    }
    m_hub.setImporting(false);
}

ImportReport EventFileImportController::importFromTextFile(const QString &path, EventFileFormat format)
{
    ImportReport report;
    m_cancelImport = false;
    // Also when the import was asked for without the panel: the status
    // panel's Cancel finds the importer by its sequence.
    const QScopedValueRollback inSequence(m_inImportSequence, true);
    CalendarDocument *document = m_hub.importTargetDocument();
    Calendar *calendar = document ? document->calendar() : nullptr;
    if (!calendar) {
        qCWarning(exchangeLog, "EventFileImportController::importFromTextFile: no document to import into");
        return report;
    }
    std::variant<QByteArray, DocumentError> bytes = readFile(path);
    if (DocumentError *error = std::get_if<DocumentError>(&bytes)) {
        error->present();
        report.refusal = *error;
        return report;
    }
    const QString text = EventFileText::decode(std::get<QByteArray>(bytes));
    std::get<QByteArray>(bytes).clear();

    const QLocale locale;
    const EventDatePatterns patterns = EventFileHeader::patterns(text, LocaleDatePatterns::forReading(locale));
    EventFileScanner scanner(text, fieldDelimiter(format));
    const EventFileRowParser parser(patterns, locale, Clock::today());
    StatusPanel &panel = m_hub.statusPanel();
    panel.setMessage(ovString(QStringLiteral("ImportAddingEventsToDoc")));
    panel.setDeterminate(double(scanner.lineCount()));
    panel.show(m_hub.sheetWindow());
    {
        const QScopedValueRollback importing(m_importing, true);
        EventImportSession session(*document);
        try {
            importRows(scanner, parser, session, *calendar, report);
        } catch (const std::bad_alloc &) {
            session.takeBack();
            panel.orderOut();
            return ImportOutcomeAlert::outOfMemory();
        }
    }
    panel.orderOut();
    report.cancelled = m_cancelImport;
    ImportOutcomeAlert::present(report, QFileInfo(path).fileName(), m_hub.sheetWindow());
    return report;
}

void EventFileImportController::importRows(EventFileScanner &scanner, const EventFileRowParser &parser,
                                           EventImportSession &session, const Calendar &calendar, ImportReport &report)
{
    StatusPanel &panel = m_hub.statusPanel();
    ImportAllowance allowance(calendar);
    for (int rowIndex = 0;; ++rowIndex) {
        if (rowIndex % RowsBetweenCancelChecks == 0) {
            panel.poll();
            if (m_cancelImport)
                return;
        }
        const std::optional<EventFileRecord> record = scanner.next();
        if (!record)
            return;
        if (rowIndex % RowsBetweenProgress == 0)
            panel.setValue(double(scanner.linesRead()));
        const std::optional<EventFileRow> row = parser.parse(*record);
        if (!row) {
            report.invalidLines.append(record->line);
        } else if (!Calendar::usableStartDate(row->start, row->end, Calendar::FutureStarts::Allowed, calendar)
                   && !(row->rule && SeriesReach::reachesCalendar(row->start, *row->rule, calendar))) {
            ++report.outside;
        } else if (!allowance.take(row->start, row->rule ? &*row->rule : nullptr)) {
            report.leftOut.append(row->line);
        } else {
            makeEvent(*row, session, report);
        }
    }
}

void EventFileImportController::makeEvent(const EventFileRow &row, EventImportSession &session, ImportReport &report)
{
    CalendarEvent *event = session.newEvent({row.start, row.end, row.allDay}, row.title);
    if (!event) {
        report.invalidLines.append(row.line);
        return;
    }
    event->setUserVerifyBeforeChanges(false);
    if (row.fill)
        if (DisplayStyle *style = event->displayStyle())
            style->setFillColor(*row.fill);
    if (row.rule && event->recurrence()) {
        event->recurrence()->setRule(*row.rule);
        event->generateRecurringEventsAndCatalog();
    }
    event->setUserVerifyBeforeChanges(true);
    ++report.created;
    if (row.ruleRefused)
        report.droppedRuleLines.append(row.line);
}
