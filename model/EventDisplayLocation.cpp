/*
 * Stores an all-day position for one day of a series, with links to its events. The day itself is
 * handled by the StoredDay member, which works on the string, the old archived form and the
 * computed date. This class passes it reads, writes and change notices, and asks it to convert old
 * records as they are fetched.
 */
#include "model/EventDisplayLocation.h"

#include "model/CalendarEvent.h"
#include "model/RecurringEvent.h"

namespace {

const QString LocationParentEventKey = QStringLiteral("parentEvent");
const QString RecurringEventKey = QStringLiteral("recurringEvent");

} // namespace

const EventDisplayLocation::Attributes &EventDisplayLocation::keys()
{
    static const Attributes table;
    return table;
}

CalendarEvent *EventDisplayLocation::parentEvent() const
{
    // Null when nothing is linked or the linked object is of another class.
    return dynamic_cast<CalendarEvent *>(objectForKey(LocationParentEventKey));
}

void EventDisplayLocation::setParentEvent(CalendarEvent *event)
{
    setObjectForKey(event, LocationParentEventKey);
}

RecurringEvent *EventDisplayLocation::recurringEvent() const
{
    return dynamic_cast<RecurringEvent *>(objectForKey(RecurringEventKey));
}

void EventDisplayLocation::setRecurringEvent(RecurringEvent *event)
{
    setObjectForKey(event, RecurringEventKey);
}

void EventDisplayLocation::setDateString(const QString &string)
{
    // The cached date follows through didChangeValueForKey, which also
    // announces "date".
    setValue(keys().dateString, string);
}

CalendarDate EventDisplayLocation::date() const
{
    return m_day.date();
}

void EventDisplayLocation::setDate(const CalendarDate &date)
{
    m_day.store(date);
}

QVariant EventDisplayLocation::valueForKey(const QString &key) const
{
    // The stored day is asked first; keys it does not answer go on to the base class.
    if (const std::optional<QVariant> day = m_day.valueForKey(key))
        return *day;
    return OVManagedObject::valueForKey(key);
}

void EventDisplayLocation::didChangeValueForKey(const QString &key)
{
    OVManagedObject::didChangeValueForKey(key);
    // Only the string's key is passed on, so the notice for "date" that follows from it does not
    // start another round.
    if (key == keys().dateString.name())
        m_day.stringChanged();
}

void EventDisplayLocation::awakeFromFetch()
{
    OVManagedObject::awakeFromFetch();
    // Runs after the base class has finished waking the record, on every fetch.
    fixDateBoundaries504();
}

bool EventDisplayLocation::fixDateBoundaries504()
{
    // A time after noon stands for the next day, as for event starts.
    return m_day.fixDateBoundaries504("EventDisplayLocation::fixDateBoundaries504");
}
