#pragma once

#include <QList>

class Event;

// The events a day cell shows, in display order.
struct DayEvents
{
    // Every all-day event that covers the day, by title (case ignored).
    QList<Event *> allDayEvents;
    // Every timed event that starts on the day, however long it runs, by
    // start and then by title (case ignored).
    QList<Event *> timedEvents;

    bool isEmpty() const { return allDayEvents.isEmpty() && timedEvents.isEmpty(); }
    bool operator==(const DayEvents &) const = default;
};
