#pragma once

#include "platform/values/CalendarDate.h"

// What every occurrence of a series takes from its master: the time of day
// it starts, its length and whether it lasts all day.
struct OccurrenceShape
{
    int startSecond = 0;
    qint64 duration = 0;
    bool allDay = false;

    struct Dates
    {
        CalendarDate start;
        CalendarDate end;
    };
    // An occurrence's start and end on the day numbered `dayNumber`; the end
    // is not before the start.
    Dates datesOn(int dayNumber) const
    {
        const CalendarDate start = CalendarDate::fromDayNumber(dayNumber, startSecond);
        const CalendarDate end = start.dateByAddingSeconds(duration);
        return {start, end < start ? start : end};
    }
};
