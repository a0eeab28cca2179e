#pragma once

#include "platform/values/CalendarDate.h"

class Calendar;
class RecurrenceRule;

// The dates of the calendar an import goes into, and whether the user takes
// events outside them in, read once on the main thread: what fits is then
// told on any thread, as a reading on a worker asks.
struct ImportRange
{
    CalendarDate first;
    CalendarDate last;
    bool outsideTaken = false;

    static ImportRange of(const Calendar &calendar);

    // Whether an event from `start` to `end` (null for none), repeating by
    // `rule` (null for none), belongs in the calendar: by its dates, a start
    // after the calendar's end allowed, or by its series reaching into it.
    bool takes(const CalendarDate &start, const CalendarDate &end, const RecurrenceRule *rule) const;
    // Whether `date` is on a day of the calendar's, or outside events are taken.
    bool shows(const CalendarDate &date) const;
};
