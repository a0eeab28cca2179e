#pragma once

#include "model/DayEvents.h"
#include "platform/values/CalendarDate.h"

#include <QHash>
#include <QMap>
#include <QVariantMap>

#include <optional>
#include <vector>

class Calendar;
class Notification;
class ObjectURIIndex;

// The calendar's answer to "which events fall on this day", kept per day.
//
// Grids ask for every day cell they lay out, so a missing day is never
// fetched alone: one pass over the store's events fills every missing day of
// the calendar's range (and of the month around it at each end, which the
// first and last grids show), or of the asked day's month outside it.
// Answering a whole range thus costs about one pass over the events, and after
// a change only the days that were forgotten are filled again.
//
// What the held days list is bounded: a pass fills only as many days around
// the asked one as half the bound allows, and once the held lists together
// exceed it, the days asked for least recently are forgotten. Ordinary calendars
// never come near it; a million all-day events that each span a year would
// otherwise need gigabytes.
class CalendarDayEventCache
{
public:
    // Entries (one event on one day) over all held days: 64 MB of lists.
    static constexpr qsizetype DefaultMaximumHeldEvents = 8'000'000;

    explicit CalendarDayEventCache(Calendar &calendar, qsizetype maximumHeldEvents = DefaultMaximumHeldEvents);
    CalendarDayEventCache(const CalendarDayEventCache &) = delete;
    CalendarDayEventCache &operator=(const CalendarDayEventCache &) = delete;

    // Loads the document's saved lists on the first question.
    DayEvents eventsForDate(const CalendarDate &date);
    bool holdsDate(const CalendarDate &date) const;
    qsizetype heldDayCount() const { return m_days.size(); }
    // Entries over all held days; beyond the bound only while one day alone exceeds it.
    qsizetype heldEventCount() const { return m_heldEvents; }

    void invalidate();
    // Forgets the days from `first` to `last`, compared by day; nothing when
    // either is null or `last` comes first.
    void forgetDays(const CalendarDate &first, const CalendarDate &last);
    // For an "EventDateChangedNotification": forgets the days the event left
    // and entered, or everything when the sender is an object of the store
    // that is no event. Answers whether the sender was an object of this
    // calendar's store.
    bool eventDateChanged(const Notification &notification);

    // Takes the lists of a saved map (day key to identifier lists). Each day is
    // checked against what the events say: a day that cannot be read back
    // whole (a malformed key or entry, an identifier of no live event, an
    // event no longer on that day or listed twice) or that leaves out an event
    // falling on it is logged and left to be fetched afresh. Only the first
    // call of a calendar's life reads anything.
    void loadEventDateMap();
    bool loadedEventDateMap() const { return m_loadedEventDateMap; }
    // The held days as a saved map; a day with an event that has no identifier
    // is logged and left out.
    QVariantMap eventDateMapForSave() const;

    // "2008-03-30"; the saved map's day keys.
    static QString dayKey(const CalendarDate &date);
    // Null for a key not in that exact form.
    static CalendarDate dateForDayKey(const QString &key);

private:
    struct Window
    {
        int firstDay;
        int lastDay;
    };
    struct HeldDay
    {
        DayEvents events;
        // The question that last asked for it (or filled it).
        quint64 lastAsked;
    };
    Window fillWindow(const CalendarDate &date) const;
    void fillMissingDays(Window window, int askedDay);
    // The days around the asked one (index `asked` of `perDay`) whose entries
    // together stay within half the bound; later days first, as grids ask on.
    Window spanWithinBound(const std::vector<qsizetype> &perDay, int asked) const;
    void hold(int day, DayEvents events, quint64 lastAsked);
    QHash<int, HeldDay>::iterator forget(QHash<int, HeldDay>::iterator day);
    // Down to the bound, oldest first; days asked for at `keptFrom` or
    // later stay, even when one of them alone is over the bound.
    void forgetLeastRecentlyAsked(quint64 keptFrom);
    std::optional<DayEvents> savedDay(const CalendarDate &date, const QVariant &entry,
                                      const ObjectURIIndex *index) const;
    enum class DayList {
        AllDay,
        Timed,
    };
    std::optional<QList<Event *>> savedList(const CalendarDate &date, const QVariant &uris, DayList list,
                                            const ObjectURIIndex *index) const;
    // The days (by day number) that list fewer events than fall on them.
    QList<int> incompleteDays(const QMap<int, DayEvents> &days) const;

    Calendar &m_calendar;
    const qsizetype m_maximumHeldEvents;
    // By day number.
    QHash<int, HeldDay> m_days;
    qsizetype m_heldEvents = 0;
    quint64 m_questions = 0;
    bool m_loadedEventDateMap = false;
};
