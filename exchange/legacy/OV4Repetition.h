#pragma once

#include "model/RecurrenceRule.h"
#include "platform/values/CalendarDate.h"

#include <QList>

#include <optional>

struct OV4Event;
class OV4WalkBudget;

// How an old event repeats in a calendar: by a rule of the current model, or
// by separate copies on the days the old program gave it.
//
// A rule is taken only when, over the calendar's days, it gives exactly the
// days the old generators give: the old steps carry a day the month lacks
// into the next month, walk from the range's start rather than the event's
// day, skip deleted instances and may select days that no single rule names,
// and a rule that merely resembles them would put events on days they never
// had. Otherwise the copies keep every day.
struct OV4Repetition
{
    // The event's rule; none when it is copied instead.
    std::optional<RecurrenceRule> rule;
    // The days of the copies, ascending, the event's own day left out.
    QList<CalendarDate> detachedDates;
    // The walk for the days ran out of the document's steps (or was
    // cancelled) before it found them all: the copies are those found by then.
    bool cut = false;

    // The walk and the rule's days take their steps from `budget`, which the
    // document's events share.
    static OV4Repetition forEvent(const OV4Event &event, const CalendarDate &eventDay,
                                  const CalendarDate &calendarStart, const CalendarDate &calendarEnd,
                                  OV4WalkBudget &budget);
};
