/*
 * Turns ticked holidays, or the records of an event text file, into events of the target
 * document's calendar. Both ways in read off the main thread through m_run, gather ImportedEvent
 * candidates and end in makeEvents, which lets through only those whose title and start are not
 * yet held. The target document is asked of the hub anew at each stage, because it may have gone
 * while a sheet or a reading was up. The report that comes back decides what the user is told and
 * whether the holiday sheet shows again.
 */
#include "exchange/calendars/HolidayImportController.h"

#include "document/CalendarDocument.h"
#include "document/DocumentError.h"
#include "exchange/calendars/CalendarImportPanels.h"
#include "exchange/calendars/CalendarReadReport.h"
#include "exchange/calendars/ExpansionBudget.h"
#include "exchange/calendars/HeldEventTitles.h"
#include "exchange/calendars/OV4EventTextFile.h"
#include "exchange/import/ImportControllers.h"
#include "exchange/import/ImportOutcomeAlert.h"
#include "model/Calendar.h"
#include "platform/prompt/Prompter.h"
#include "platform/strings/LocalizedString.h"
#include "platform/values/Clock.h"

#include <QFileInfo>
#include <QScopedValueRollback>

HolidayImportController::HolidayImportController(ImportControllers &hub)
    : m_hub(hub)
    , m_run(hub)
{
}

void HolidayImportController::importCancel()
{
    m_run.cancel();
}

ImportReport HolidayImportController::importHolidaysForDocument(CalendarImportPanels &panels)
{
    // importHolidays sets the same flag again inside the loop below. Its rollback restores true,
    // not false, so the sequence counts as running until this method returns.
    const QScopedValueRollback inSequence(m_inImportSequence, true);
    QList<HolidayCategory> categories = HolidayCategory::loadCategories();
    if (!readLists(categories))
        return m_run.unread();
    // The sheet comes back on the list the user chose.
    qsizetype chosen = 0;
    // The lists are read once, before the loop, so showing the sheet again costs no second
    // reading. A refused list comes back with nothing created and not cancelled, and so leads to
    // the sheet again too.
    for (;;) {
        // The document may have gone while the sheet was up.
        CalendarDocument *document = m_hub.importTargetDocument();
        if (!document || !document->calendar())
            return {};
        const std::optional<qsizetype> shown =
            panels.runHolidaySheet(categories, *document->calendar(), chosen, m_hub.sheetWindow());
        if (!shown)
            return {};
        chosen = *shown;
        const ImportReport report = importHolidays(categories[chosen]);
        if (report.created > 0 || report.cancelled)
            return report;
    }
}

bool HolidayImportController::readLists(QList<HolidayCategory> &categories)
{
    CalendarDocument *document = m_hub.importTargetDocument();
    Calendar *calendar = document ? document->calendar() : nullptr;
    // Without a calendar nothing was cancelled, so the answer is true. The caller's loop then
    // finds no calendar either and returns an empty report.
    if (!calendar)
        return true;
    QStringList paths;
    for (const HolidayCategory &category : categories)
        paths.append(category.path());
    // The worker is given copies of the paths and the two dates, so it touches neither the
    // calendar nor the categories while the main thread goes on.
    const CalendarDate first = calendar->startDate();
    const CalendarDate last = calendar->endDate();
    const std::optional<QList<ImportedCalendar>> lists = m_run.readOffMainThread<QList<ImportedCalendar>>(
        ovString(QStringLiteral("ImportReadingHolidays")), [paths, first, last](const std::atomic_bool &stop) {
            // One budget serves the whole loop and carries the stop flag into the reading of each
            // list.
            ExpansionBudget budget(stop);
            QList<ImportedCalendar> read;
            for (const QString &path : paths)
                read.append(HolidayCategory::readList(path, first, last, budget));
            return read;
        });
    if (!lists)
        return false;
    // Results are matched to categories by position alone. This holds because the worker appends
    // one result for each path, in order, also for a list that is refused; skipping one there
    // would shift all that follow.
    for (qsizetype index = 0; index < categories.size(); ++index) {
        categories[index].setHolidays(lists->at(index), *calendar);
    }
    return true;
}

ImportReport HolidayImportController::importHolidays(HolidayCategory &category)
{
    const QScopedValueRollback inSequence(m_inImportSequence, true);
    CalendarDocument *document = m_hub.importTargetDocument();
    Calendar *calendar = document ? document->calendar() : nullptr;
    if (!calendar)
        return {};
    QList<ImportedEvent> candidates;
    for (const Holiday &holiday : category.holidays(*calendar))
        if (holiday.import)
            candidates.append(holiday.event);
    const ImportedCalendar &unread = category.unread();
    // A list refused whole has its own error, shown here at once, and makes no events.
    if (!unread.refusal.isEmpty()) {
        ImportReport report;
        report.refusal = unread.refusalError();
        report.refusal->present();
        return report;
    }
    ImportReport report = makeEvents(candidates);
    // What the list's reading left out is told as a calendar import tells it.
    CalendarReadReport read;
    // Added only now, because makeEvents returns a fresh report that would replace anything told
    // earlier.
    read.add(unread);
    read.tell(report);
    if (report.created > 0 || report.cancelled || !report.leftOut.isEmpty()) {
        // Holidays before the calendar's start, ticked by hand or by Tick
        // All, are left out with a word, as every import leaves them.
        ImportOutcomeAlert::present(report, category.name(), m_hub.sheetWindow());
        return report;
    }
    // Reached when nothing was created, cancelled or listed as left out. A report with created 0,
    // outside 3 and an empty leftOut, for example, gets the message about the calendar's start;
    // with outside 0 it gets the general one.
    AlertRequest alert;
    alert.messageText = ovString(QStringLiteral("NoHolidaysImportedTitle"));
    const QString why = ovString(report.outside > 0 ? QStringLiteral("NoHolidaysImportedBeforeCalendarStartMsg")
                                                    : QStringLiteral("NoHolidaysImportedMsg"));
    alert.informativeText = (QStringList{why} + ImportOutcomeAlert::whatWasLeftOut(report)).join(QStringLiteral("\n\n"));
    alert.buttons = {ovString(QStringLiteral("OK"))};
    alert.window = m_hub.sheetWindow();
    Prompter::current().runAlert(alert);
    return report;
}

ImportReport HolidayImportController::importOV4EventText(const QString &path)
{
    const QScopedValueRollback inSequence(m_inImportSequence, true);
    ImportReport report;
    // Two optionals, two failures: the outer one is empty when the reading was cancelled, the
    // inner one when the file could not be read. The current day is taken once, as the closure is
    // made, so the whole file is read against the same day.
    const std::optional<std::optional<OV4EventText>> read = m_run.readOffMainThread<std::optional<OV4EventText>>(
        ovString(QStringLiteral("ImportReadingEvents")), [path, today = Clock::today()](const std::atomic_bool &stop) {
            return OV4EventTextFile::read(path, today, &stop);
        });
    if (!read)
        return m_run.unread();
    const std::optional<OV4EventText> &text = *read;
    if (!text) {
        const DocumentError refusal = DocumentError::make(DocumentErrorCode::EventFileUnreadable, path);
        refusal.present();
        report.refusal = refusal;
        return report;
    }
    QList<ImportedEvent> candidates;
    for (const OV4EventTextRecord &record : text->events) {
        ImportedEvent event;
        event.title = record.title;
        event.allDay = true;
        event.start = record.date;
        event.end = record.date.endOfDay();
        event.position = record.line;
        candidates.append(event);
    }
    // The reading's malformed lines can join the report only after this call, which overwrites it.
    report = makeEvents(candidates);
    report.invalidLines = text->malformedLines + report.invalidLines;
    ImportOutcomeAlert::present(report, QFileInfo(path).fileName(), m_hub.sheetWindow());
    return report;
}

ImportReport HolidayImportController::makeEvents(const QList<ImportedEvent> &candidates)
{
    CalendarDocument *document = m_hub.importTargetDocument();
    Calendar *calendar = document ? document->calendar() : nullptr;
    if (!calendar)
        return {};
    // With no candidates no run is started. importHolidays goes on to tell the user that nothing
    // was imported.
    if (candidates.isEmpty())
        return {};
    HeldEventTitles held(*calendar);
    // The filter holds a reference to a local, so it must not be used once apply has returned.
    return m_run.apply(candidates, ImportedEventWriter::Existing::Copied,
                       ovString(QStringLiteral("ImportAddingEventsToDoc")), [&held](const ImportedEvent &candidate) {
                           if (held.holds(candidate.title, candidate.start))
                               return false;
                           // Noting each accepted candidate catches repeats within the import as
                           // well: of two entries with the same title and start, the first is made
                           // and the second turned away.
                           held.add(candidate.title, candidate.start);
                           return true;
                       });
}
