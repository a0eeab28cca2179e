#pragma once

#include "model/RecurrenceRule.h"
#include "platform/values/CalendarDate.h"

#include <optional>

struct OV4Event;
class OV4WalkBudget;

// How an old event repeats in a calendar, as a series of the current model
// on the days the old program gave it.
//
// Its own rule is taken where, over the calendar's days, it gives exactly
// the days the old generators give: the old steps carry a day the month
// lacks into the next month, walk from the range's start rather than the
// event's day, skip deleted instances and may select days that no single
// rule names, and a rule that merely resembles them would put events on
// days they never had. Otherwise the series takes a rule that gives all of
// its days, the others taken out (CoveringRule), and begins on the first of
// its days in the calendar: it gives no day outside the calendar the old
// program did not, whatever the calendar's range becomes.
struct OV4Repetition
{
    // The day the event is on: its own, or the first of its days in the
    // calendar when a covering rule gives them.
    CalendarDate start;
    // None when it does not repeat.
    std::optional<RecurrenceRule> rule;
    // How many of its days in the calendar other than `start` were found.
    int otherDays = 0;
    // The walk for the days ran out of the document's steps (or was
    // cancelled) before it found them all: the series gives those found by
    // then.
    bool cut = false;

    // The walk and the rules' days take their steps from `budget`, which
    // the document's events share.
    static OV4Repetition forEvent(const OV4Event &event, const CalendarDate &eventDay,
                                  const CalendarDate &calendarStart, const CalendarDate &calendarEnd,
                                  OV4WalkBudget &budget);
};
