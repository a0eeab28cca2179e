#include "model/RecurrenceExpansionPeriods.h"

#include <algorithm>

namespace {

qint64 floorDivide(qint64 value, qint64 divisor)
{
    return value / divisor - (value % divisor < 0 ? 1 : 0);
}

std::optional<RecurrenceExpansionPeriods::Days> supportedDays(qint64 first, qint64 last)
{
    static const int firstSupportedDay = CalendarDate::firstDayOfYear(CalendarDate::MinimumYear).dayNumber();
    static const int lastSupportedDay = CalendarDate::lastDayOfYear(CalendarDate::MaximumYear).dayNumber();
    first = std::max<qint64>(first, firstSupportedDay);
    last = std::min<qint64>(last, lastSupportedDay);
    if (first > last)
        return std::nullopt;
    return RecurrenceExpansionPeriods::Days{int(first), int(last)};
}

} // namespace

RecurrenceExpansionPeriods::RecurrenceExpansionPeriods(RecurrenceFrequency frequency, const CalendarDate &eventDay,
                                                       int interval, int weekStartDay)
    : m_frequency(frequency)
    , m_interval(std::max(1, interval))
{
    m_eventWeekStart = eventDay.dayNumber() - (eventDay.dayOfWeek() - weekStartDay + 7) % 7;
    m_eventUnit = unitOf(eventDay);
}

std::optional<RecurrenceExpansionPeriods::Days> RecurrenceExpansionPeriods::period(qint64 index) const
{
    const qint64 unit = m_eventUnit + index * m_interval;
    switch (m_frequency) {
    case RecurrenceFrequency::Daily:
        return supportedDays(unit, unit);
    case RecurrenceFrequency::Weekly:
        return supportedDays(m_eventWeekStart + 7 * unit, m_eventWeekStart + 7 * unit + 6);
    case RecurrenceFrequency::Monthly: {
        const qint64 year = floorDivide(unit, 12);
        if (year < CalendarDate::MinimumYear || year > CalendarDate::MaximumYear)
            return std::nullopt;
        const int month = int(unit - year * 12) + 1;
        const int first = CalendarDate(int(year), month, 1).dayNumber();
        return Days{first, first + CalendarDate::daysInMonth(month, int(year)) - 1};
    }
    case RecurrenceFrequency::Yearly:
        if (unit < CalendarDate::MinimumYear || unit > CalendarDate::MaximumYear)
            return std::nullopt;
        return Days{CalendarDate::firstDayOfYear(int(unit)).dayNumber(), CalendarDate::lastDayOfYear(int(unit)).dayNumber()};
    case RecurrenceFrequency::Unknown:
        break;
    }
    return std::nullopt;
}

qint64 RecurrenceExpansionPeriods::firstPeriodReaching(const CalendarDate &day) const
{
    const qint64 unitsAfterEvent = unitOf(day) - m_eventUnit;
    if (unitsAfterEvent <= 0)
        return 0;
    return (unitsAfterEvent + m_interval - 1) / m_interval;
}

qint64 RecurrenceExpansionPeriods::unitOf(const CalendarDate &day) const
{
    switch (m_frequency) {
    case RecurrenceFrequency::Daily:
        return day.dayNumber();
    case RecurrenceFrequency::Weekly:
        return floorDivide(qint64(day.dayNumber()) - m_eventWeekStart, 7);
    case RecurrenceFrequency::Monthly:
        return qint64(day.yearOfCommonEra()) * 12 + day.monthOfYear() - 1;
    case RecurrenceFrequency::Yearly:
        return day.yearOfCommonEra();
    case RecurrenceFrequency::Unknown:
        break;
    }
    return 0;
}
