#pragma once

#include "model/RecurrenceRule.h"

#include <QtGlobal>

#include <optional>

// The periods a rule repeats in: the day, week, month or year that holds the
// event, numbered 0, then every interval-th one after it. Weeks begin on the
// rule's week start day; months and years are calendar months and years.
// Arithmetic is done in 64 bits, so a huge interval only runs past the
// supported years.
class RecurrenceExpansionPeriods
{
public:
    // Day numbers of a period's first and last day, both within the
    // supported years.
    struct Days
    {
        int first;
        int last;
    };

    // The interval is at least 1.
    RecurrenceExpansionPeriods(RecurrenceFrequency frequency, const CalendarDate &eventDay, int interval,
                               int weekStartDay);

    // None past the supported years, and for an unknown frequency.
    std::optional<Days> period(qint64 index) const;
    // The first period that ends on or after the day: 0 for a day in or
    // before the event's own period.
    qint64 firstPeriodReaching(const CalendarDate &day) const;

private:
    // The day's place counted in days, weeks from the event's week, months or
    // years.
    qint64 unitOf(const CalendarDate &day) const;

    RecurrenceFrequency m_frequency;
    int m_interval;
    int m_eventWeekStart = 0;
    qint64 m_eventUnit = 0;
};
