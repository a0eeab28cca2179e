/*
 * Applies the six fields through calendar arithmetic, so a month has no fixed length: counted from
 * 1 January 2001, one month is 31 days.
 */
#include "exchange/legacy/readers/OV4Duration.h"

std::optional<int> OV4Duration::totalDays() const
{
    const CalendarDate origin(2001, 1, 1);
    const CalendarDate end = origin.dateByAddingComponents(years, months, days, hours, minutes, seconds);
    if (end.isNull())
        return std::nullopt;
    return end.daysSinceDate(origin);
}

CalendarDate OV4Duration::stepFrom(const CalendarDate &date) const
{
    // Hours, minutes and seconds are left out, so a length made up of these alone does not move
    // the date.
    return date.dateByAddingComponents(years, months, days);
}
