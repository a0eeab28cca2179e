/*
 * Brings calendars into the target document in two stages: reading them off the main thread into
 * lists of events, then applying those lists in one run. Files and server accounts differ in how
 * they are read, and both end in importCalendars, which checks for refusals, writes the events and
 * shows the outcome. The calendar's first and last day are taken before reading starts, as they
 * bound the expansion of repeating events. Sequence steps are held across the stages, so the
 * import counts as under way between them too.
 */
#include "exchange/calendars/SystemCalendarImportController.h"

#include "document/CalendarDocument.h"
#include "document/DocumentError.h"
#include "exchange/ExchangeLog.h"
#include "exchange/calendars/CalendarFileSources.h"
#include "exchange/calendars/CalendarReadReport.h"
#include "exchange/calendars/DavAccountChooser.h"
#include "exchange/calendars/ExpansionBudget.h"
#include "exchange/calendars/ICalendarReader.h"
#include "exchange/import/ImportControllers.h"
#include "exchange/import/ImportOutcomeAlert.h"
#include "model/Calendar.h"
#include "platform/strings/LocalizedString.h"

#include <QFileInfo>
#include <QScopedValueRollback>

SystemCalendarImportController::SystemCalendarImportController(ImportControllers &hub)
    : m_hub(hub)
    , m_run(hub)
    , m_server(m_run)
{
}

void SystemCalendarImportController::importCancel()
{
    // An import may be waiting on the server or working in the run, and each has its own stop, so
    // both are told.
    m_server.stop();
    m_run.cancel();
}

ImportReport SystemCalendarImportController::selectCalendarsForImport(CalendarImportPanels &panels,
                                                                      CredentialStore &keyring)
{
    // Set back on each way out, early returns included. The steps that listing, fetching and
    // applying take nest inside the ones opened here.
    const QScopedValueRollback inSequence(m_inImportSequence, true);
    const NestedSteps::Step exchanges = m_server.sequence();
    const NestedSteps::Step steps = m_run.sequence();
    DavAccountChooser chooser(panels, keyring, m_server, m_hub.sheetWindow());
    const std::optional<ChosenCollections> chosen = chooser.choose(DavAccount::Kind::Calendars);
    if (!chosen)
        return {};
    // This must end here: further on, an empty list of names means all calendars of the account,
    // so going on would import everything when nothing was ticked.
    if (chosen->names.isEmpty()) {
        qCInfo(exchangeLog, "ImportiCalController::didEndSheet: No calendars chosen for import... aborting");
        return {};
    }
    return importFromServer(chosen->account, chooser.passwords(), chosen->names,
                            chosen->updateExisting ? ImportedEventWriter::Existing::Updated
                                                   : ImportedEventWriter::Existing::Copied);
}

ImportReport SystemCalendarImportController::importFromFiles(const QStringList &paths,
                                                             ImportedEventWriter::Existing existing)
{
    CalendarDocument *document = m_hub.importTargetDocument();
    if (!document || !document->calendar())
        return {};
    const QStringList files = CalendarFileSources::calendarFiles(paths);
    // Read here and captured by value, so the worker needs no access to the document.
    const CalendarDate first = document->calendar()->startDate();
    const CalendarDate last = document->calendar()->endDate();
    const std::optional<QList<ImportedCalendar>> calendars = m_run.readOffMainThread<QList<ImportedCalendar>>(
        ovString(QStringLiteral("ImportReadingiCalData")),
        [files, first, last](const std::atomic_bool &stop) {
            // One budget serves all the files, so the copies made for one file leave fewer for the
            // next.
            ExpansionBudget budget(stop);
            return CalendarFileSources::read(files, first, last, budget);
        });
    if (!calendars)
        return m_run.unread();
    // A single file found is named without its folder, so /home/work.ics gives "work.ics".
    // Otherwise the paths as given are joined: a folder holding three files appears as that
    // folder's path, not as three names.
    return importCalendars(*calendars, existing,
                           files.size() == 1 ? QFileInfo(files.first()).fileName() : paths.join(QStringLiteral(", ")),
                           {});
}

ImportReport SystemCalendarImportController::importFromServer(const DavAccount &account, CredentialStore &passwords,
                                                              const QStringList &calendars,
                                                              ImportedEventWriter::Existing existing)
{
    CalendarDocument *document = m_hub.importTargetDocument();
    if (!document || !document->calendar())
        return {};
    // Held until the events are applied, so the run's sequence does not end between the fetch and
    // the writing.
    const NestedSteps::Step steps = m_run.sequence();
    const CalendarDate first = document->calendar()->startDate();
    const CalendarDate last = document->calendar()->endDate();
    // Each object is read as it arrives, its text let go: the import holds
    // the events read, never all the server sent.
    QList<ImportedCalendar> read;
    std::optional<ExpansionBudget> budget;
    const auto readObject = [&](const DavCollection &collection, const QByteArray &object,
                                const std::atomic_bool &stop) {
        // The budget needs the worker's stop flag, which first becomes known when an object
        // arrives. It is made once and kept, so all objects of the fetch draw on the same
        // allowance.
        if (!budget)
            budget.emplace(stop);
        // A refusal is carried along inside the calendar here; importCalendars looks at it once
        // the whole fetch is done.
        ImportedCalendar calendar = ICalendarReader::read(object, first, last, *budget);
        calendar.name = collection.name;
        read.append(std::move(calendar));
    };
    ImportReport fetched;
    // When the fetch fails or is stopped halfway, the objects already read are dropped with the
    // list and the document stays as it was.
    if (!m_server.fetch(account, passwords, calendars, readObject, fetched))
        return fetched;
    return importCalendars(read, existing, account.name(), fetched.collectionsElsewhere);
}

ImportReport SystemCalendarImportController::importCalendars(const QList<ImportedCalendar> &calendars,
                                                             ImportedEventWriter::Existing existing,
                                                             const QString &source,
                                                             const QStringList &calendarsElsewhere)
{
    QList<ImportedEvent> records;
    CalendarReadReport read;
    for (const ImportedCalendar &calendar : calendars) {
        // The return comes before anything is applied. If the second of three calendars is
        // refused, the events gathered from the first are discarded and the third is not looked
        // at.
        if (!calendar.refusal.isEmpty()) {
            ImportReport report;
            report.refusal = calendar.refusalError();
            report.refusal->present();
            return report;
        }
        // The usual import is one file: its events are shared, not copied.
        if (records.isEmpty())
            records = calendar.events;
        else
            records.append(calendar.events);
        read.add(calendar);
    }
    ImportReport report = m_run.apply(records, existing, ovString(QStringLiteral("ImportAddingEventsToDoc")));
    // The reading's findings go into the report that applying returned, so this follows the apply;
    // the alert comes last, when the report is complete.
    read.tell(report);
    report.collectionsElsewhere = calendarsElsewhere;
    ImportOutcomeAlert::present(report, source, m_hub.sheetWindow());
    return report;
}
