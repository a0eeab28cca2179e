#pragma once

#include "platform/values/CalendarDate.h"

#include <QString>

class Calendar;

// What a calendar holds, in lines that compare equal exactly when the
// events do, for the exchange tools and their tests.
class EventDump
{
public:
    // One tab-separated line per stored event (never a generated
    // occurrence), by start, then title, then the rest of the line:
    //   KIND ALLDAY START END TITLE RULE EXCEPTIONS SYNCID FILL
    // KIND single, series or detached; ALLDAY 1 or 0; START and END as the
    // page renderer's events file has them (the first and last day
    // YYYYMMDD of an all-day event, the times YYYYMMDDHHMM of a timed one);
    // TITLE escaped; RULE the "RRULE:" line and EXCEPTIONS the "EXDATE:"
    // line of a series, in iCalendar's date form; SYNCID the identifier a
    // calendar import gave it; FILL #RRGGBB of its look, or empty.
    static QString storedEvents(const Calendar &calendar);
    // For each day from `first` to `last` that has events, one line: the day
    // YYYYMMDD, then each title the day lists give, by tabs, escaped.
    static QString days(Calendar &calendar, const CalendarDate &first, const CalendarDate &last);
    // A backslash, tab, line feed and carriage return as \\, \t, \n and \r.
    static QString escaped(const QString &text);
};
