/*
 * Copies a calendar's dates and the outside-events setting, then judges events and dates from
 * those copies alone.
 */
#include "exchange/import/ImportRange.h"

#include "exchange/calendars/SeriesReach.h"
#include "model/Calendar.h"
#include "model/ModelConstants.h"
#include "model/RecurrenceRule.h"
#include "platform/settings/UserSettings.h"

ImportRange ImportRange::of(const Calendar &calendar)
{
    return {calendar.startDate(), calendar.endDate(),
            UserSettings::standard().boolForKey(OVImportEventsOutsideOfCalendar)};
}

bool ImportRange::takes(const CalendarDate &start, const CalendarDate &end, const RecurrenceRule *rule) const
{
    // The rule is asked only when the event's own dates do not fit, which lets in a series begun
    // before `first` that recurs into the calendar.
    return Calendar::usableStartDate(start, end, Calendar::FutureStarts::Allowed, first, last, outsideTaken) ||
           (rule && SeriesReach::reachesCalendar(start, *rule, first, last));
}

bool ImportRange::shows(const CalendarDate &date) const
{
    // Whole days count: 18:00 on the last day is shown.
    return outsideTaken || (date >= first.beginningOfDay() && date <= last.endOfDay());
}
