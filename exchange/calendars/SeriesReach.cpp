#include "exchange/calendars/SeriesReach.h"

#include "model/Calendar.h"
#include "model/RecurrenceRule.h"

bool SeriesReach::reachesCalendar(const CalendarDate &start, const RecurrenceRule &rule, const Calendar &calendar)
{
    if (start.beginningOfDay() > calendar.endDate() || !rule.recurs())
        return false;
    return rule.until().isNull() || rule.until() >= calendar.startDate().beginningOfDay();
}
