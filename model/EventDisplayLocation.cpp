#include "model/EventDisplayLocation.h"

#include "model/CalendarEvent.h"
#include "model/LegacyDates.h"
#include "model/RecurringEvent.h"

#include <QScopedValueRollback>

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
    // An old record's instant became its string when the record was read.
    if (!m_runtimeDate)
        m_runtimeDate = CalendarDate::dateWithDateOnlyString(dateString());
    return *m_runtimeDate;
}

void EventDisplayLocation::setDate(const CalendarDate &date)
{
    // Only the day is kept; the change of "date" is announced with the string's.
    setDateString(date.isNull() ? QString() : date.beginningOfDay().descriptionDateOnly());
}

QVariant EventDisplayLocation::valueForKey(const QString &key) const
{
    if (key == keys().date.name()) {
        const CalendarDate day = date();
        return day.isNull() ? QVariant() : QVariant::fromValue(day);
    }
    return OVManagedObject::valueForKey(key);
}

void EventDisplayLocation::announceDate()
{
    willChangeValueForKey(keys().date.name());
    m_runtimeDate.reset();
    OVManagedObject::didChangeValueForKey(keys().date.name());
}

void EventDisplayLocation::didChangeValueForKey(const QString &key)
{
    OVManagedObject::didChangeValueForKey(key);
    if (key != keys().dateString.name() || m_inFixDateBoundaries504)
        return;
    announceDate();
}

void EventDisplayLocation::awakeFromFetch()
{
    OVManagedObject::awakeFromFetch();
    fixDateBoundaries504();
}

bool EventDisplayLocation::fixDateBoundaries504()
{
    if (m_inFixDateBoundaries504 || !dateString().isEmpty())
        return false;
    const QScopedValueRollback inFix(m_inFixDateBoundaries504, true);
    const CalendarDate legacy = legacyArchivedDate(value(keys().dateData));
    if (!legacy.isNull()) {
        // A time after noon stands for the next day, as for event starts.
        const CalendarDate target = legacy.legacyStartDay();
        setValue(keys().dateString, target.descriptionDateOnly());
        announceDate();
    }
    return true;
}
