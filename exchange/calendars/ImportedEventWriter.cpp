/*
 * Writes records one at a time into a calendar, each either as an update of the event with its
 * sync identifier or as a new event. A record passes the range check and then the allowance before
 * anything in the calendar is touched; a failed check ends in the report. Then come the dates, the
 * look and, where there is one, the series with its changed occurrences. The allowance and the
 * index of identifiers last across the records, so one writer should serve a whole import.
 */
#include "exchange/calendars/ImportedEventWriter.h"

#include "exchange/import/EventImportSession.h"
#include "exchange/import/ImportReport.h"
#include "exchange/import/ImportedTitle.h"
#include "model/Calendar.h"
#include "model/CalendarEvent.h"
#include "model/DetachingBatch.h"
#include "model/DisplayStyle.h"
#include "model/Recurrence.h"
#include "platform/store/ManagedObjectContext.h"

#include <QVariantMap>

namespace {

// The first question comes at index 63, the next at 127; a record with fewer than 64 changed
// occurrences asks none.
constexpr qsizetype OccurrencesBetweenCancelChecks = 64;

} // namespace

// `m_allowance` is built from `m_range`, so `m_range` has to stay declared before it in the class.
ImportedEventWriter::ImportedEventWriter(EventImportSession &session, Calendar &calendar, Existing existing,
                                         std::function<bool()> keepGoing, qint64 mostAdded)
    : m_session(session)
    , m_calendar(calendar)
    , m_existing(existing)
    , m_keepGoing(std::move(keepGoing))
    , m_range(ImportRange::of(calendar))
    , m_allowance(m_range.first, m_range.last, mostAdded)
{
}

bool ImportedEventWriter::fitsCalendar(const ImportedEvent &record, const QList<ImportedOccurrence> &changed) const
{
    return m_range.takes(record.start, record.end, record.rule.get()) || !changed.isEmpty();
}

QList<ImportedOccurrence> ImportedEventWriter::changedInCalendar(const ImportedEvent &record,
                                                                 ImportReport &report) const
{
    // Where the calendar takes outside dates too, nothing is filtered or counted.
    if (record.detached.isEmpty() || m_range.outsideTaken)
        return record.detached;
    QList<ImportedOccurrence> changed;
    for (const ImportedOccurrence &occurrence : record.detached) {
        // Either day is enough. In a calendar starting in January, an occurrence moved from 31
        // December to 2 January is kept for its new day, and one moved the other way for its old
        // day, which the series must leave free.
        if (m_range.shows(occurrence.start) || m_range.shows(occurrence.original))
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
    // Only new events are turned away: an event already in the calendar follows its record even to
    // dates outside. This stands before the allowance, so that a record left outside uses up none
    // of it.
    if (!existing && !fitsCalendar(record, changed)) {
        ++report.outside;
        return;
    }
    RecurrenceExpansion::Expanded expanded;
    // Updates are counted like new events. The days found while counting are kept in `expanded`
    // for takeSeries() to use.
    if (!m_allowance.take(record.start, record.rule.get(), changed.size(), &expanded)) {
        // Copies of one expanded series share a position and follow each other, so comparing with
        // the last entry is enough: 12, 12, 40 is told as 12, 40.
        if (report.leftOut.isEmpty() || report.leftOut.constLast() != record.position)
            report.leftOut.append(record.position);
        report.mostEvents = m_allowance.mostEvents();
        return;
    }
    QString title = record.title;
    bool titleCut = ImportedTitle::cut(title);
    CalendarEvent *event = existing;
    if (!event) {
        // Made over the record's dates with its title.
        event = m_session.newEvent({record.start, record.end, record.allDay}, title);
        if (!event) {
            report.invalidLines.append(record.position);
            return;
        }
    }
    // Turned on again near the end of this method; a return put in between would leave the event
    // without it.
    event->setUserVerifyBeforeChanges(false);
    event->setSyncServicesID(record.syncIdentifier);
    // The index exists only once a lookup has asked for it, so never when copying. Adding the new
    // event lets a later record with the same identifier update it instead of making a second one.
    // An entry already there is kept.
    if (!existing && m_eventsBySyncIdentifier && !record.syncIdentifier.isEmpty()
        && !m_eventsBySyncIdentifier->contains(record.syncIdentifier))
        m_eventsBySyncIdentifier->insert(record.syncIdentifier, event);
    if (existing)
        takeDates(*existing, record, m_existing == Existing::Updated ? std::optional<QString>(title) : std::nullopt);
    if (record.fill)
        if (DisplayStyle *style = event->displayStyle())
            style->setFillColor(*record.fill);
    // A new event's rule repeats nothing until one is given.
    if (existing || record.rule || !changed.isEmpty())
        titleCut = takeSeries(*event, record, changed, expanded) || titleCut;
    event->setUserVerifyBeforeChanges(true);
    ++(existing ? report.updated : report.created);
    if (titleCut)
        report.cutTitleLines.append(record.position);
}

CalendarEvent *ImportedEventWriter::eventWithSyncIdentifier(const QString &identifier)
{
    // Asking the store for each record costs a pass over every event.
    if (!m_eventsBySyncIdentifier)
        m_eventsBySyncIdentifier = m_calendar.eventsBySyncServicesID();
    // An unknown identifier, or one held by an object that is not a CalendarEvent, gives null, and
    // the record is then treated as new.
    return dynamic_cast<CalendarEvent *>(m_eventsBySyncIdentifier->value(identifier));
}

void ImportedEventWriter::takeDates(CalendarEvent &event, const ImportedEvent &record,
                                    const std::optional<QString> &title)
{
    if (title && event.title() != *title)
        event.setTitle(*title);
    event.setAllDay(record.allDay);
    event.setStartDateAndTime(record.start);
    event.setEndDateAndTime(record.end);
}

bool ImportedEventWriter::takeSeries(CalendarEvent &event, const ImportedEvent &record,
                                     const QList<ImportedOccurrence> &changed,
                                     const RecurrenceExpansion::Expanded &expanded) const
{
    Recurrence *recurrence = event.recurrence();
    if (!recurrence)
        return false;
    // The earlier changed occurrences go first, so that those made from the record do not stand
    // beside them. A record without a rule sets an empty one, which ends the repeating of an event
    // that used to repeat.
    replaceDetached(event);
    recurrence->setRule(record.rule ? *record.rule : RecurrenceRule());
    // The series is made once its changed days are exceptions: made
    // before, it would keep an occurrence on each of them.
    const bool titleCut = takeDetached(event, changed);
    // The days counted against the import's bound, unless the changed
    // occurrences (or the event's own dates) made the series another.
    event.generateRecurringEventsAndCatalog(expanded);
    return titleCut;
}

bool ImportedEventWriter::takeDetached(CalendarEvent &event, const QList<ImportedOccurrence> &changed) const
{
    // Catalogued and recorded once for all: each changed occurrence would
    // otherwise go over every one made before it.
    const DetachingBatch occurrences(event);
    bool titleCut = false;
    for (qsizetype index = 0; index < changed.size(); ++index) {
        // Stopping here keeps the occurrences made so far, and takeSeries() still generates the
        // series around them; ending the import is left to the caller.
        if (index % OccurrencesBetweenCancelChecks == OccurrencesBetweenCancelChecks - 1 && m_keepGoing
            && !m_keepGoing())
            break;
        const ImportedOccurrence &occurrence = changed.at(index);
        QString title = occurrence.title;
        titleCut = ImportedTitle::cut(title) || titleCut;
        // This map hides the list of the same name until the end of the loop body, so the
        // occurrence has to be read from the list before it.
        QVariantMap changed;
        changed.insert(QStringLiteral("summary"), title);
        changed.insert(QStringLiteral("start date"), QVariant::fromValue(occurrence.start));
        changed.insert(QStringLiteral("end date"), QVariant::fromValue(occurrence.end));
        changed.insert(QStringLiteral("original date"), QVariant::fromValue(occurrence.original));
        event.makeNewDetachedEventWithDict(changed);
    }
    return titleCut;
}

void ImportedEventWriter::replaceDetached(CalendarEvent &event)
{
    // Without a context nothing could be deleted, so the old occurrences stay attached.
    ManagedObjectContext *context = event.managedObjectContext();
    if (!context)
        return;
    for (Event *old : event.internal_detachedEvents()) {
        // Detached from the event before being deleted, so that the event does not go on listing a
        // deleted object.
        event.removeDetachedEventsObject(old);
        context->deleteObject(old);
    }
}
