#pragma once

#include "platform/values/CalendarDate.h"
#include "platform/values/NestingCounter.h"

#include <QString>
#include <QVariant>

class Event;
template<class Entity, class T>
class ComputedAttribute;

// The zone-less start and end of an event and the rules that keep them
// consistent: a new start day or time moves the end along (the duration
// stays), a new end day or time changes the duration but never to less than
// a minute, and every change tells the calendar's per-day lists at once
// ("EventDateChangedNotification") which days the event left and entered.
// Also converts the whole-day dates of documents from before they were kept
// as strings.
//
// The event's own setters forward here; what this calls back on the event
// (the setters of the start and end, the change notices) goes through the
// event, so the kinds of event that replace a setter still see every call.
class EventDates
{
public:
    enum class Boundary {
        Start,
        End,
    };

    explicit EventDates(Event &event);
    EventDates(const EventDates &) = delete;
    EventDates &operator=(const EventDates &) = delete;

    // Parsed from the stored strings on first use.
    CalendarDate startDateAndTime() const { return runtimeDate(Boundary::Start); }
    CalendarDate endDateAndTime() const { return runtimeDate(Boundary::End); }
    void setStartDateAndTime(const CalendarDate &date);
    void setEndDateAndTime(const CalendarDate &date);
    // A null date changes nothing.
    void setStartTime(const CalendarDate &time);
    void setStartDate(const CalendarDate &date);
    void setEndTime(const CalendarDate &time);
    void setEndDate(const CalendarDate &date);
    // Changes no date, but observers and the day lists read them all again.
    void setAllDay(bool allDay);
    // The dates of an occurrence just made by its series, which it works out
    // from its master rather than holds: nothing is stored, and the dates read
    // as their stored forms would read back (to the minute).
    void takeWorkedOutDates(const CalendarDate &start, const CalendarDate &end);
    // Reads the cached date again from its stored string, or from what the
    // event works it out as.
    void updateRuntimeDate(Boundary boundary) const;
    // What a stored string of `date` reads back as; null for a date no
    // stored string can hold.
    static CalendarDate asStoredStringReadsBack(const CalendarDate &date);

    double duration() const;
    bool fallsOnDateIgnoringTime(const CalendarDate &date) const;
    bool moreThanOneDay() const;

    // An instant proposed for the start or end becomes a calendar date; an end
    // before the start becomes the start plus a minute unless the event is
    // being created. Answers whether the result is a date or nothing.
    bool validate(QVariant &value, Boundary boundary) const;
    // `end`, or the start plus a minute when it lies before `start`.
    static CalendarDate endNotBefore(const CalendarDate &start, const CalendarDate &end);

    // Null dates are filled from the current ones.
    void postEventDateChanged(const CalendarDate &priorStartDate, const CalendarDate &newStartDate,
                              const CalendarDate &priorEndDate, const CalendarDate &newEndDate);
    NestingCounter &eventDateChangedSuppression() { return m_suppressEventDateChangedNotifications; }
    bool tellsDateChanges() const { return !m_suppressEventDateChangedNotifications.isRaised(); }

    // Whether a day or time setter of the base class is running on the event.
    bool isInSetStartTime() const { return m_inSetStartTime; }
    bool isInSetStartDate() const { return m_inSetStartDate; }
    bool isInSetEndTime() const { return m_inSetEndTime; }
    bool isInSetEndDate() const { return m_inSetEndDate; }

    // A stored form changed without the setters (undo through the store's
    // own history, a dictionary): the cached dates follow it, and while undo
    // or redo runs the day lists drop the days it left and entered.
    void storedValueChanged(const QString &key);

    bool fixDateBoundaries504();
    bool isFixingDateBoundaries504() const { return m_inFixDateBoundaries504; }

private:
    CalendarDate runtimeDate(Boundary boundary) const;
    CalendarDate &cachedDate(Boundary boundary) const;
    bool fixLegacyBoundary(Boundary boundary);
    // Whether the stored string form holds a date.
    bool hasStoredString(Boundary boundary) const;
    // A day or time setter: the day of `day` and the time of day of `time`
    // become the start or end (`setWhole`), as one undo step of `setter`,
    // with `flag` raised meanwhile.
    void replaceDayOrTime(bool &flag, const ComputedAttribute<Event, CalendarDate> &key,
                          void (Event::*setter)(const CalendarDate &), const CalendarDate &old,
                          void (Event::*setWhole)(const CalendarDate &), const CalendarDate &day,
                          const CalendarDate &time);

    Event &m_event;
    bool m_inSetStartTime = false;
    bool m_inSetStartDate = false;
    bool m_inSetEndTime = false;
    bool m_inSetEndDate = false;
    bool m_inFixDateBoundaries504 = false;
    NestingCounter m_suppressEventDateChangedNotifications;
    mutable CalendarDate m_runtimeStartDateAndTime;
    mutable CalendarDate m_runtimeEndDateAndTime;
};
