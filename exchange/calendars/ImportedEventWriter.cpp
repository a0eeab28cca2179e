#include "exchange/calendars/ImportedEventWriter.h"

#include "exchange/calendars/SeriesReach.h"
#include "exchange/import/EventImportSession.h"
#include "exchange/import/ImportReport.h"
#include "model/Calendar.h"
#include "model/CalendarEvent.h"
#include "model/DetachingBatch.h"
#include "model/ModelConstants.h"
#include "model/Recurrence.h"
#include "platform/settings/UserSettings.h"
#include "platform/store/ManagedObjectContext.h"

#include <QVariantMap>

namespace {

constexpr qsizetype OccurrencesBetweenCancelChecks = 64;

} // namespace

ImportedEventWriter::ImportedEventWriter(EventImportSession &session, Calendar &calendar, Existing existing,
                                         std::function<bool()> keepGoing)
    : m_session(session)
    , m_calendar(calendar)
    , m_existing(existing)
    , m_keepGoing(std::move(keepGoing))
    , m_allowance(calendar)
{
}

bool ImportedEventWriter::fitsCalendar(const ImportedEvent &record, const QList<ImportedOccurrence> &changed) const
{
    if (Calendar::usableStartDate(record.start, record.end, Calendar::FutureStarts::Allowed, m_calendar))
        return true;
    if (record.rule && SeriesReach::reachesCalendar(record.start, *record.rule, m_calendar))
        return true;
    return !changed.isEmpty();
}

QList<ImportedOccurrence> ImportedEventWriter::changedInCalendar(const ImportedEvent &record,
                                                                 ImportReport &report) const
{
    if (record.detached.isEmpty() || UserSettings::standard().boolForKey(OVImportEventsOutsideOfCalendar))
        return record.detached;
    const CalendarDate first = m_calendar.startDate().beginningOfDay();
    const CalendarDate last = m_calendar.endDate().endOfDay();
    const auto shown = [&first, &last](const CalendarDate &day) { return day >= first && day <= last; };
    QList<ImportedOccurrence> changed;
    for (const ImportedOccurrence &occurrence : record.detached) {
        if (shown(occurrence.start) || shown(occurrence.original))
            changed.append(occurrence);
        else
            ++report.outside;
    }
    return changed;
}

void ImportedEventWriter::write(const ImportedEvent &record, ImportReport &report)
{
    CalendarEvent *existing = nullptr;
    if (m_existing != Existing::Copied && !record.syncIdentifier.isEmpty())
        existing = eventWithSyncIdentifier(record.syncIdentifier);
    const QList<ImportedOccurrence> changed = changedInCalendar(record, report);
    if (!existing && !fitsCalendar(record, changed)) {
        ++report.outside;
        return;
    }
    if (!m_allowance.take(record.start, record.rule.get(), changed.size())) {
        if (report.leftOut.isEmpty() || report.leftOut.constLast() != record.position)
            report.leftOut.append(record.position);
        return;
    }
    CalendarEvent *event = existing;
    if (!event) {
        // Made over the record's dates with its title.
        event = m_session.newEvent({record.start, record.end, record.allDay}, record.title);
        if (!event) {
            report.invalidLines.append(record.position);
            return;
        }
    }
    event->setUserVerifyBeforeChanges(false);
    event->setSyncServicesID(record.syncIdentifier);
    if (!existing && m_eventsBySyncIdentifier && !record.syncIdentifier.isEmpty()
        && !m_eventsBySyncIdentifier->contains(record.syncIdentifier))
        m_eventsBySyncIdentifier->insert(record.syncIdentifier, event);
    if (existing)
        takeDates(*existing, record, m_existing == Existing::Updated);
    // A new event's rule repeats nothing until one is given.
    if (existing || record.rule || !changed.isEmpty())
        takeSeries(*event, record, changed);
    event->setUserVerifyBeforeChanges(true);
    ++(existing ? report.updated : report.created);
}

CalendarEvent *ImportedEventWriter::eventWithSyncIdentifier(const QString &identifier)
{
    // Asking the store for each record costs a pass over every event.
    if (!m_eventsBySyncIdentifier)
        m_eventsBySyncIdentifier = m_calendar.eventsBySyncServicesID();
    return dynamic_cast<CalendarEvent *>(m_eventsBySyncIdentifier->value(identifier));
}

void ImportedEventWriter::takeDates(CalendarEvent &event, const ImportedEvent &record, bool title)
{
    if (title && event.title() != record.title)
        event.setTitle(record.title);
    event.setAllDay(record.allDay);
    event.setStartDateAndTime(record.start);
    event.setEndDateAndTime(record.end);
}

void ImportedEventWriter::takeSeries(CalendarEvent &event, const ImportedEvent &record,
                                     const QList<ImportedOccurrence> &changed) const
{
    if (Recurrence *recurrence = event.recurrence()) {
        replaceDetached(event);
        recurrence->setRule(record.rule ? *record.rule : RecurrenceRule());
        // The series is made once its changed days are exceptions: made
        // before, it would keep an occurrence on each of them.
        takeDetached(event, changed);
        event.generateRecurringEventsAndCatalog();
    }
}

void ImportedEventWriter::takeDetached(CalendarEvent &event, const QList<ImportedOccurrence> &changed) const
{
    // Catalogued and recorded once for all: each changed occurrence would
    // otherwise go over every one made before it.
    const DetachingBatch occurrences(event);
    for (qsizetype index = 0; index < changed.size(); ++index) {
        if (index % OccurrencesBetweenCancelChecks == OccurrencesBetweenCancelChecks - 1 && m_keepGoing
            && !m_keepGoing())
            return;
        const ImportedOccurrence &occurrence = changed.at(index);
        QVariantMap changed;
        changed.insert(QStringLiteral("summary"), occurrence.title);
        changed.insert(QStringLiteral("start date"), QVariant::fromValue(occurrence.start));
        changed.insert(QStringLiteral("end date"), QVariant::fromValue(occurrence.end));
        changed.insert(QStringLiteral("original date"), QVariant::fromValue(occurrence.original));
        event.makeNewDetachedEventWithDict(changed);
    }
}

void ImportedEventWriter::replaceDetached(CalendarEvent &event)
{
    ManagedObjectContext *context = event.managedObjectContext();
    if (!context)
        return;
    for (Event *old : event.internal_detachedEvents()) {
        event.removeDetachedEventsObject(old);
        context->deleteObject(old);
    }
}
