#pragma once

#include "platform/values/CalendarDate.h"

#include <QHash>
#include <QList>

#include <vector>

class Event;

// The events of a series by the day they start, each day's in the order they
// were added: one array sorted by day. A series has an event on most of its
// days and rarely two, so a table of lists would cost a list and a table
// entry for nearly every event.
class EventsByStartDay
{
public:
    struct Entry
    {
        CalendarDate day;
        Event *event;
    };

    bool isEmpty() const { return m_entries.empty(); }
    void clear();
    // Adds `events`, each under its start day, after those of their day.
    void add(const QList<Event *> &events);
    // The events starting on `day`, which is a beginning of day.
    QList<Event *> onDay(const CalendarDate &day) const;
    QHash<CalendarDate, QList<Event *>> byDay() const;
    const std::vector<Entry> &entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
};
