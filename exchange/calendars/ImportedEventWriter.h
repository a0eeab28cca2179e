#pragma once

#include "exchange/calendars/ImportedEvent.h"
#include "exchange/import/ImportAllowance.h"
#include "exchange/import/ImportRange.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>

class Calendar;
class CalendarEvent;
class EventImportSession;
class ManagedObject;
struct ImportReport;

// Puts imported records into a calendar through an import session, on the
// main thread: a record whose sync identifier the calendar already holds
// updates that event when updating was asked for (its detached occurrences
// are made again from the record); otherwise a record whose dates the
// calendar cannot take is counted as outside, and the others become new
// events carrying the identifier. Changed occurrences outside the calendar's
// months are left out and counted as outside too, as single events are. The
// records one writer takes are one import: what they add is bounded by an
// ImportAllowance, and the records from the first that does not fit on are
// left out, by position. A title longer than any page shows is cut
// (ImportedTitle), and told.
class ImportedEventWriter
{
public:
    enum class Existing {
        Updated,
        // Updated, but the titles the user may have changed stay.
        UpdatedKeepingTitles,
        Copied,
    };

    // `keepGoing` is asked now and then among the changed occurrences of one
    // record, which can be one a day: false (Cancel) stops making them.
    // `mostAdded` bounds what the records add (ImportAllowance).
    ImportedEventWriter(EventImportSession &session, Calendar &calendar, Existing existing,
                        std::function<bool()> keepGoing = {}, qint64 mostAdded = ImportAllowance::MostAdded);

    void write(const ImportedEvent &record, ImportReport &report);

private:
    // Whether the calendar can take a record: its dates, or its series
    // reaching into the calendar, or one of its changed occurrences (those
    // `changed` keeps).
    bool fitsCalendar(const ImportedEvent &record, const QList<ImportedOccurrence> &changed) const;
    // The record's changed occurrences that the calendar's months show,
    // before or after the change; the others are counted as outside.
    QList<ImportedOccurrence> changedInCalendar(const ImportedEvent &record, ImportReport &report) const;
    // An event updated from its record: its `title` (where given), kind and
    // dates.
    static void takeDates(CalendarEvent &event, const ImportedEvent &record, const std::optional<QString> &title);
    // The record's rule and the changed occurrences, in place of the event's,
    // made on the days `expanded` where they are still the series'. Whether
    // a title of a changed occurrence was cut.
    bool takeSeries(CalendarEvent &event, const ImportedEvent &record, const QList<ImportedOccurrence> &changed,
                    const RecurrenceExpansion::Expanded &expanded) const;
    static void replaceDetached(CalendarEvent &event);
    // The changed occurrences, until Cancel; whether a title was cut.
    bool takeDetached(CalendarEvent &event, const QList<ImportedOccurrence> &changed) const;
    // The event an earlier import made for the identifier, found in the
    // calendar's events read once, at the first record that asks, and kept
    // in step with the events this writer makes.
    CalendarEvent *eventWithSyncIdentifier(const QString &identifier);

    EventImportSession &m_session;
    Calendar &m_calendar;
    Existing m_existing;
    std::function<bool()> m_keepGoing;
    ImportRange m_range;
    ImportAllowance m_allowance;
    std::optional<QHash<QString, ManagedObject *>> m_eventsBySyncIdentifier;
};
