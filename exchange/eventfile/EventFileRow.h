#pragma once

#include "model/RecurrenceRule.h"
#include "platform/values/CalendarDate.h"

#include <QColor>
#include <QString>

#include <optional>

// What a valid row of an event text file says of its event.
struct EventFileRow
{
    // Of the row's first line, counted from 1.
    int line = 0;
    // May be empty when the row gave it in quotes.
    QString title;
    bool allDay = false;
    // An all-day event's start and end are the beginning of its first day
    // and the end of its last.
    CalendarDate start;
    CalendarDate end;
    std::optional<QColor> fill;
    // With its exception dates.
    std::optional<RecurrenceRule> rule;
    // The row gave a rule that cannot be used: the event comes without.
    bool ruleRefused = false;
};
