#pragma once

#include "model/ModelLimits.h"
#include "model/RecurrenceRule.h"
#include "platform/values/CalendarDate.h"

#include <QList>

#include <optional>

// Turns a rule, the first day of its event and the calendar's date range into
// the days of the event's further occurrences, as the iCalendar standard
// means the rule, on whole days:
//
// - The event is the first occurrence, whether or not the rule would give its
//   day, and is never in the list; COUNT includes it. A count below 2 leaves
//   the event alone (no list entries), negative counts included.
// - A rule repeats in periods: the day, week, month or year that holds the
//   event, then every INTERVAL-th one (an interval below 1 counts as 1).
//   Weeks begin on the rule's week start day (WKST).
// - Within a period the day parts and their defaults from the event's day
//   choose the days (RecurrenceExpansionDayFilter states them); BYSETPOS then
//   keeps positions among the period's days, counted over the whole period.
//   Only after that are the days on or before the event's and after the end
//   dropped, so the first and last periods count like the others.
// - BYWEEKNO numbers weeks as the standard does (week 1 is the first week
//   with four days in the year; RecurrenceExpansionWeekNumbers).
// - The end is the earlier of the calendar's end and UNTIL. Days before the
//   calendar's start and exception dates count toward COUNT but are left out.
//
// Where it departs from the standard, on purpose:
// - UNTIL is compared by day: an occurrence on the UNTIL day is kept whatever
//   the times of day.
// - A rule without a week start means Sunday, as stored rules always have;
//   the standard's default is Monday. The rule text writes WKST for that.
// - Rule parts are refused (no list) in combinations stored rules never held:
//   BYYEARDAY with BYMONTH, BYWEEKNO, BYMONTHDAY or BYDAY, and BYWEEKNO with
//   BYMONTH or BYMONTHDAY, which the standard allows in yearly rules; and, as
//   the standard forbids them, BYYEARDAY in all but yearly rules, BYWEEKNO in
//   monthly rules and BYMONTHDAY in weekly ones.
// - BYWEEKNO in daily and weekly rules, which the standard forbids too,
//   limits to the numbered weeks; BYDAY ordinals there match nothing.
//
// Limits: at most MaximumGeneratedOccurrences days are answered; past that
// the list stops and eventsGeneratedToDate says where. Without a count the
// periods before the calendar's start are passed over unseen; with one they
// are walked from the event, as they use up the count.
class RecurrenceExpansion
{
public:
    struct Result
    {
        // Days at 00:00, ascending; no list when the rule does not repeat or
        // combines rule parts the expansion refuses.
        std::optional<QList<CalendarDate>> dates;
        // Occurrences before the calendar's start were dropped, or may have
        // been: periods passed over unseen count as dropped.
        bool prunedEarlierEventDates = false;
        // The day up to which occurrences were generated: the calendar's end,
        // the rule's end day when that is earlier, or the last day answered
        // when the list reached its limit. Null when the expansion stopped
        // before choosing it.
        CalendarDate eventsGeneratedToDate;
        // The rule gave its last day before that day (its count was used up,
        // or its periods left the supported years): no later end finds more.
        bool exhausted = false;
    };

    // A series' expansion with what it was worked out from, for a caller
    // that needs the days before the series is made (an import counts them
    // against its bound) and hands them on rather than expanding twice.
    struct Expanded
    {
        RecurrenceRule rule;
        CalendarDate eventStart;
        CalendarDate calendarStart;
        CalendarDate calendarEnd;
        Result result;

        bool isOf(const RecurrenceRule &ruleNow, const CalendarDate &eventStartNow, const CalendarDate &calendarStartNow,
                  const CalendarDate &calendarEndNow) const
        {
            return eventStart == eventStartNow && calendarStart == calendarStartNow && calendarEnd == calendarEndNow &&
                   rule == ruleNow;
        }
    };

    // A century of daily occurrences: past that a range is damaged, and the
    // occurrences would only use up memory.
    static constexpr int MaximumGeneratedOccurrences = CenturyOfDays;

    static Result recurrenceDates(const RecurrenceRule &rule, const CalendarDate &eventStart,
                                  const CalendarDate &calendarStart, const CalendarDate &calendarEnd);

    // Whether the rule combines parts the expansion refuses (above): it
    // gives no days here.
    static bool refuses(const RecurrenceRule &rule);

    // The rule with a count or an end day, never both: of a rule that holds
    // both (series split before, as stored documents keep them), whichever
    // ends the series from `eventStart` first, which gives the same days;
    // any other rule as it is. Other programs read a rule with both as they
    // please, and the custom repeat editor shows one end.
    static RecurrenceRule withOneEnd(const RecurrenceRule &rule, const CalendarDate &eventStart);

    // After the calendar's range changed: may occurrences exist after the day
    // up to which the last expansion (`last`) generated them? No only when
    // that expansion ran the rule out or reached its end day: an estimate
    // from the count would fall short where periods give no day (the 31st
    // of a month, 29 February, a fifth weekday).
    static bool hasDatesBeyondDatesGenerated(const RecurrenceRule &rule, const Result &last);
    // ... or before the calendar's start?
    static bool hasDatesBeforeDatesGenerated(const RecurrenceRule &rule, const CalendarDate &eventStart,
                                             const CalendarDate &calendarStart, bool prunedEarlierEventDates);

private:
    static Result expand(const RecurrenceRule &rule, const CalendarDate &eventStart, const CalendarDate &calendarStart,
                         const CalendarDate &calendarEnd);
};
