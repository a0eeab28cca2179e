#pragma once

#include "platform/values/CalendarDate.h"

#include <QList>
#include <QString>

#include <variant>

// One event of a page renderer's events file: a tab-separated line of
//   START <tab> END <tab> TITLE [<tab> RRULE]
// with START a day (YYYYMMDD) for an all-day event or a time (YYYYMMDDHHMM)
// for a timed one, END of the same form and not before it (empty: the same
// as START), any title, and an optional "RRULE:FREQ=..." repeating it.
// Empty lines and lines starting with "#" say nothing.
struct EventLine
{
    bool allDay = false;
    // The first and last day of an all-day event; the start and end times
    // of a timed one.
    CalendarDate start;
    CalendarDate end;
    QString title;
    // Empty when the event does not repeat.
    QString rule;
    // In the file, counted from 1.
    int lineNumber = 0;

    bool operator==(const EventLine &) const = default;
};

// Every event of the file, or the first fault as a message naming its line.
std::variant<QList<EventLine>, QString> parseEventLines(const QString &text);
