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
    if (m_runtimeDate.isNull()) {
        // Filling the cache, or converting an old record's day once, is not a
        // change the caller can see.
        auto *self = const_cast<EventDisplayLocation *>(this);
        self->updateRuntimeDateFromStringProperty();
        if (m_runtimeDate.isNull()) {
            const CalendarDate legacy = legacyArchivedDate(value(keys().dateData));
            if (!legacy.isNull())
                self->setDateString(legacy.beginningOfDay().descriptionDateOnly());
        }
    }
    return m_runtimeDate;
}

void EventDisplayLocation::setDate(const CalendarDate &date)
{
    // Only the day is kept; the change of "date" is announced with the string's.
    setDateString(date.isNull() ? QString() : date.beginningOfDay().descriptionDateOnly());
}

void EventDisplayLocation::updateRuntimeDateFromStringProperty()
{
    m_runtimeDate = CalendarDate::dateWithDateOnlyString(dateString());
    setPrimitiveValue(keys().date, m_runtimeDate);
}

void EventDisplayLocation::didChangeValueForKey(const QString &key)
{
    OVManagedObject::didChangeValueForKey(key);
    if (key != keys().dateString.name() || m_inFixDateBoundaries504)
        return;
    willChangeValueForKey(keys().date.name());
    updateRuntimeDateFromStringProperty();
    OVManagedObject::didChangeValueForKey(keys().date.name());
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
        willChangeValueForKey(keys().date.name());
        updateRuntimeDateFromStringProperty();
        OVManagedObject::didChangeValueForKey(keys().date.name());
    }
    return true;
}
