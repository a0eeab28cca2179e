/*
 * Decides whether a series comes into the calendar with date comparisons alone, expanding no
 * occurrences; a rule without an until date counts as endless.
 */
#include "exchange/calendars/SeriesReach.h"

#include "model/RecurrenceRule.h"
#include "platform/values/CalendarDate.h"

bool SeriesReach::reachesCalendar(const CalendarDate &start, const RecurrenceRule &rule, const CalendarDate &first,
                                  const CalendarDate &last)
{
    if (start.beginningOfDay() > last || !rule.recurs())
        return false;
    return rule.until().isNull() || rule.until() >= first.beginningOfDay();
}
