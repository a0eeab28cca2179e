#pragma once

#include "model/ModelLimits.h"
#include "model/RecurrenceRule.h"
#include "platform/values/CalendarDate.h"

#include <QList>

#include <optional>

// Turns a rule, the first day of its event and the calendar's date range into
// the days of the event's further occurrences. The event itself is the first
// occurrence and never in the list.
//
// The periods are the program's own: weeks run from Sunday to Saturday
// whatever the week start day says, the first period is what is left of the
// event's own week, month or year after its day, and BYSETPOS counts within
// what is left of a period.
class RecurrenceExpansion
{
public:
    struct Result
    {
        // Days at 00:00, ascending; no list when the rule does not repeat or
        // combines rule parts the expansion refuses.
        std::optional<QList<CalendarDate>> dates;
        // Occurrences before the calendar's start were dropped.
        bool prunedEarlierEventDates = false;
        // The day up to which occurrences were generated: the calendar's end,
        // or the rule's end day when that is earlier. Null when the expansion
        // stopped before choosing it.
        CalendarDate eventsGeneratedToDate;
    };

    // Occurrences are generated for at most this many days from the
    // calendar's start (a hundred years and a little), whatever range a
    // document claims.
    static constexpr int MaximumGeneratedDays = CenturyOfDays;

    static Result recurrenceDates(const RecurrenceRule &rule, const CalendarDate &eventStart,
                                  const CalendarDate &calendarStart, const CalendarDate &calendarEnd);

    // After the calendar's range changed: may occurrences exist after the day
    // up to which the last expansion generated them?
    static bool hasDatesBeyondDatesGenerated(const RecurrenceRule &rule, const CalendarDate &eventStart,
                                             const CalendarDate &eventsGeneratedToDate);
    // ... or before the calendar's start?
    static bool hasDatesBeforeDatesGenerated(const RecurrenceRule &rule, const CalendarDate &eventStart,
                                             const CalendarDate &calendarStart, bool prunedEarlierEventDates);
};
