#pragma once

// What the harnesses of the calendar readers share: the calendar they read
// into and what the model makes of the series they give.
#include "exchange/calendars/ImportedEvent.h"
#include "model/RecurrenceExpansion.h"

#include <cstdlib>
#include <ctime>

namespace fuzzed {

// The months of 2008, as the tests' documents.
inline const CalendarDate First(2008, 1, 1);
inline const CalendarDate Last(2008, 12, 31, 23, 59, 59);

// Times given in a zone become this computer's wall time: a zone with summer
// time makes the conversion do some work.
inline void useZoneWithSummerTime()
{
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
}

// The days of each series, as the model makes them once the events are in
// the calendar.
inline void expandSeries(const QList<ImportedEvent> &events)
{
    for (const ImportedEvent &event : events)
        if (event.rule)
            RecurrenceExpansion::recurrenceDates(*event.rule, event.start, First, Last);
}

} // namespace fuzzed
