#include "model/EventDisplayLocation.h"

#include "model/CalendarEvent.h"
#include "model/LegacyDates.h"
#include "model/RecurringEvent.h"

namespace {

const QString DateStringKey = QStringLiteral("dateString");
const QString DateKey = QStringLiteral("date");
const QString DateDataKey = QStringLiteral("dateData");

} // namespace

int EventDisplayLocation::allDayDisplayIndex() const
{
    const QVariant index = primitiveValueForKey(QStringLiteral("allDayDisplayIndex"));
    return index.isValid() ? index.toInt() : -1;
}

void EventDisplayLocation::setAllDayDisplayIndex(int index)
{
    setValueForKey(index, QStringLiteral("allDayDisplayIndex"));
}

CalendarEvent *EventDisplayLocation::parentEvent() const
{
    return dynamic_cast<CalendarEvent *>(objectForKey(QStringLiteral("parentEvent")));
}

void EventDisplayLocation::setParentEvent(CalendarEvent *event)
{
    setObjectForKey(event, QStringLiteral("parentEvent"));
}

RecurringEvent *EventDisplayLocation::recurringEvent() const
{
    return dynamic_cast<RecurringEvent *>(objectForKey(QStringLiteral("recurringEvent")));
}

void EventDisplayLocation::setRecurringEvent(RecurringEvent *event)
{
    setObjectForKey(event, QStringLiteral("recurringEvent"));
}

QString EventDisplayLocation::dateString() const
{
    return primitiveValueForKey(DateStringKey).toString();
}

void EventDisplayLocation::setDateString(const QString &string)
{
    // The cached date follows through didChangeValueForKey, which also
    // announces "date".
    setValueForKey(string.isNull() ? QVariant() : QVariant(string), DateStringKey);
}

CalendarDate EventDisplayLocation::date() const
{
    if (m_runtimeDate.isNull()) {
        // Filling the cache, or converting an old record's day once, is not a
        // change the caller can see.
        auto *self = const_cast<EventDisplayLocation *>(this);
        self->updateRuntimeDateFromStringProperty();
        if (m_runtimeDate.isNull()) {
            const CalendarDate legacy = legacyArchivedDate(primitiveValueForKey(DateDataKey).toByteArray());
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
    setPrimitiveValueForKey(m_runtimeDate.isNull() ? QVariant() : QVariant::fromValue(m_runtimeDate), DateKey);
}

void EventDisplayLocation::didChangeValueForKey(const QString &key)
{
    ManagedObject::didChangeValueForKey(key);
    if (key != DateStringKey || m_inFixDateBoundaries504)
        return;
    willChangeValueForKey(DateKey);
    updateRuntimeDateFromStringProperty();
    ManagedObject::didChangeValueForKey(DateKey);
}

void EventDisplayLocation::awakeFromFetch()
{
    ManagedObject::awakeFromFetch();
    fixDateBoundaries504();
}

bool EventDisplayLocation::fixDateBoundaries504()
{
    if (m_inFixDateBoundaries504 || !dateString().isEmpty())
        return false;
    m_inFixDateBoundaries504 = true;
    const CalendarDate legacy = legacyArchivedDate(primitiveValueForKey(DateDataKey).toByteArray());
    if (!legacy.isNull()) {
        // A time after noon stands for the next day, as for event starts.
        const CalendarDate target = legacy.legacyStartDay();
        setValueForKey(target.descriptionDateOnly(), DateStringKey);
        willChangeValueForKey(DateKey);
        updateRuntimeDateFromStringProperty();
        ManagedObject::didChangeValueForKey(DateKey);
    }
    m_inFixDateBoundaries504 = false;
    return true;
}
