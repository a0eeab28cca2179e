#include "model/EventsByStartDay.h"

#include "model/Event.h"

#include <algorithm>

namespace {

bool earlierDay(const EventsByStartDay::Entry &a, const EventsByStartDay::Entry &b)
{
    return a.day < b.day;
}

} // namespace

void EventsByStartDay::clear()
{
    // Let go of the array too: a series made again may be much shorter.
    std::vector<Entry>().swap(m_entries);
}

void EventsByStartDay::add(const QList<Event *> &events)
{
    m_entries.reserve(m_entries.size() + size_t(events.size()));
    for (Event *event : events)
        m_entries.push_back({event->startDate(), event});
    std::stable_sort(m_entries.begin(), m_entries.end(), earlierDay);
}

QList<Event *> EventsByStartDay::onDay(const CalendarDate &day) const
{
    const auto [first, last] = std::equal_range(m_entries.begin(), m_entries.end(), Entry{day, nullptr}, earlierDay);
    QList<Event *> events;
    for (auto entry = first; entry != last; ++entry)
        events.append(entry->event);
    return events;
}

QHash<CalendarDate, QList<Event *>> EventsByStartDay::byDay() const
{
    QHash<CalendarDate, QList<Event *>> days;
    for (const Entry &entry : m_entries)
        days[entry.day].append(entry.event);
    return days;
}
