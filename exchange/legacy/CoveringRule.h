#pragma once

#include "model/RecurrenceRule.h"
#include "platform/values/CalendarDate.h"

#include <QList>

#include <optional>

class OV4WalkBudget;

// A rule of the current model that gives an old event's days in a calendar,
// where no generator of its gives them alone: of the rules that give every
// one of them from the first (each generator's own, a step of days that
// divides every gap between them, their weekdays, their days of the month),
// the one that gives the fewest other days, those taken out as its
// exception dates. The series then makes its occurrences as any other
// does, rather than the event being copied to each day.
struct CoveringRule
{
    RecurrenceRule rule;
    // The days it gives, its first included: all of them, or those up to
    // the last day a series holds occurrences for.
    QList<CalendarDate> days;

    // `days` ascending, at least two, all within the calendar from `from` to
    // `until`; the rules tried are `candidates`, then rules of the days'
    // own. Each rule's days tried are taken from `budget`; none once it is
    // spent.
    static std::optional<CoveringRule> find(const QList<CalendarDate> &days, const QList<RecurrenceRule> &candidates,
                                            const CalendarDate &from, const CalendarDate &until,
                                            OV4WalkBudget &budget);
};
