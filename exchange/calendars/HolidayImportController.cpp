#include "exchange/calendars/HolidayImportController.h"

#include "document/CalendarDocument.h"
#include "document/DocumentError.h"
#include "exchange/calendars/CalendarImportPanels.h"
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
    m_hub.statusPanel().orderOut();
}

ImportReport HolidayImportController::importHolidaysForDocument(CalendarImportPanels &panels)
{
    const QScopedValueRollback inSequence(m_inImportSequence, true);
    QList<HolidayCategory> categories = HolidayCategory::loadCategories();
    for (;;) {
        // The document may have gone while the sheet was up.
        CalendarDocument *document = m_hub.importTargetDocument();
        if (!document || !document->calendar())
            return {};
        if (!panels.runHolidaySheet(categories, *document->calendar(), m_hub.sheetWindow()))
            return {};
        const ImportReport report = importHolidays(categories);
        if (report.created > 0 || report.cancelled)
            return report;
    }
}

ImportReport HolidayImportController::importHolidays(QList<HolidayCategory> &categories)
{
    const QScopedValueRollback inSequence(m_inImportSequence, true);
    CalendarDocument *document = m_hub.importTargetDocument();
    Calendar *calendar = document ? document->calendar() : nullptr;
    if (!calendar)
        return {};
    QList<ImportedEvent> candidates;
    for (HolidayCategory &category : categories)
        for (const Holiday &holiday : category.holidays(*calendar))
            if (holiday.import)
                candidates.append(holiday.event);
    const ImportReport report = makeEvents(candidates);
    if (report.created == 0 && !report.cancelled) {
        AlertRequest alert;
        alert.messageText = ovString(QStringLiteral("NoHolidaysImportedTitle"));
        alert.informativeText = ovString(QStringLiteral("NoHolidaysImportedMsg"));
        alert.buttons = {ovString(QStringLiteral("OK"))};
        alert.window = m_hub.sheetWindow();
        Prompter::current().runAlert(alert);
    }
    return report;
}

ImportReport HolidayImportController::importOV4EventText(const QString &path)
{
    const QScopedValueRollback inSequence(m_inImportSequence, true);
    ImportReport report;
    const std::optional<OV4EventText> text = OV4EventTextFile::read(path, Clock::today());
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
    QList<ImportedEvent> fresh;
    for (const ImportedEvent &candidate : candidates) {
        const bool held = calendar->eventExitsWithTitle(candidate.title, candidate.start) ||
                          std::any_of(fresh.cbegin(), fresh.cend(), [&candidate](const ImportedEvent &made) {
                              return made.start.isEqualToIgnoringTime(candidate.start) &&
                                     made.title.compare(candidate.title, Qt::CaseInsensitive) == 0;
                          });
        if (!held)
            fresh.append(candidate);
    }
    if (fresh.isEmpty())
        return {};
    return m_run.apply(fresh, ImportedEventWriter::Existing::Copied, ovString(QStringLiteral("ImportAddingEventsToDoc")));
}
