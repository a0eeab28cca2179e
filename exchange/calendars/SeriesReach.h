#pragma once

class CalendarDate;
class RecurrenceRule;

// Whether a series that begins before the calendar still comes into it: the
// imports take such a series by its occurrences, not by its first day, so a
// birthday of 1970 reaches a calendar of 2026.
class SeriesReach
{
public:
    // The rule repeats and does not end before the calendar's first day; a
    // series that begins after the calendar's last day never reaches it. The
    // calendar runs from `first` to `last`.
    static bool reachesCalendar(const CalendarDate &start, const RecurrenceRule &rule, const CalendarDate &first,
                                const CalendarDate &last);
};
