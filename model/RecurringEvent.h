#pragma once

#include "model/Event.h"
#include "model/OccurrenceShape.h"
#include "model/SeriesSetterGuards.h"

#include <optional>

class CalendarEvent;
class EventDisplayLocation;
class Recurrence;

// A generated occurrence of a series; made afresh whenever the series is. Its
// dates and title are what the series makes of its day: worked out from the
// master's time, length and all-day flag, and its title borrowed, while it
// holds none of its own (a file keeps them whole; one read from a file lets
// go of those equal to what it works out). Everything else (all-day, look,
// picture, shadow, rule) is the master's, read and written there, so a
// change on any occurrence changes the whole series. Without a master the
// forwarded values read as nothing and setting them does nothing.
class RecurringEvent : public Event
{
public:
    int type() const override { return RecurringEventType; }

    CalendarEvent *parentEvent() const;
    void setParentEvent(CalendarEvent *event);
    // Made by its master's generation for the day numbered `dayNumber`.
    void takeDayOfSeries(int dayNumber, const OccurrenceShape &shape);

    bool allDay() const override;
    void setAllDay(bool allDay) override;

    ManagedObject *image() const override;
    void setImage(ManagedObject *image) override;
    DisplayStyle *displayStyle() const override;
    void setDisplayStyle(DisplayStyle *style) override;
    float imageLocX() const override;
    void setImageLocX(float x) override;
    float imageLocY() const override;
    void setImageLocY(float y) override;
    float imageWidth() const override;
    void setImageWidth(float width) override;
    float imageHeight() const override;
    void setImageHeight(float height) override;
    bool shadowEnabled() const override;
    void setShadowEnabled(bool enabled) override;
    QColor shadowColor() const override;
    void setShadowColor(const QColor &color) override;
    QByteArray shadowColorData() const override;
    void setShadowColorData(const QByteArray &data) override;
    float shadowBlur() const override;
    void setShadowBlur(float blur) override;
    float shadowXOffset() const override;
    void setShadowXOffset(float offset) override;
    float shadowYOffset() const override;
    void setShadowYOffset(float offset) override;
    Recurrence *recurrence() const;
    void setRecurrence(Recurrence *recurrence);
    QVariant recurrenceValues() const override;

    // The keys of the look read the master's values, as the getters do: the
    // occurrence's own stored copies are not what the series draws. The
    // master's "displayStyle" (with the picture) is the occurrence's too.
    QVariant valueForKey(const QString &key) const override;
    bool hasKey(const QString &key) const override;
    // Whether `key` reads the master's value.
    static bool isSeriesLookKey(const QString &key);
    // The master's value of a series look key is changing: the occurrence's
    // observers of the key hear of it as of a change of its own.
    void seriesLookWillChange(const QString &key);
    void seriesLookDidChange(const QString &key);

    // Asks, then splits the series here with the new rule.
    void setRecurrenceValues(const QVariant &values) override;

    // The stored dates and all-day flag, as the master's generation makes
    // them for the occurrence's day.
    QVariant workedOutValue(const AttributeDescription &attribute) const override;
    std::optional<CalendarDate> workedOutDate(EventDates::Boundary boundary) const override;
    // An occurrence on a day of its master's works its whole days out from
    // it: it has none of its own to move.
    bool fixDateBoundaries504() override;
    // An occurrence leaving its series keeps what it read from the master:
    // callers may read it until the end of the turn.
    using Event::willChangeValueForKey;
    void willChangeValueForKey(const QString &key) override;

    // A change of the start, end or title asks whether it is for this
    // occurrence only, for all future ones, or not to be made.
    void setStartTime(const CalendarDate &time) override;
    void setStartDate(const CalendarDate &date) override;
    void setStartDateAndTime(const CalendarDate &date) override;
    void setEndTime(const CalendarDate &time) override;
    void setEndDate(const CalendarDate &date) override;
    void setEndDateAndTime(const CalendarDate &date) override;
    void setTitle(const QString &title) override;
    void setTitleAttributedString(const AttributedString &title) override;
    // The master's new value, taken without asking.
    void syncStartTimeFromParent(const CalendarDate &time);
    void syncDurationFromParent(double seconds);
    void syncTitleFromParent(const AttributedString &title);

    // The order among the day's all-day events lives in the master's display
    // location of the day, which outlives regeneration; -1 without one. The
    // occurrence asks its master each time: an occurrence is made by the
    // hundred thousand and its day's location is rarely asked for.
    int allDayDisplayIndex() const override;
    void setAllDayDisplayIndex(int index) override;
    EventDisplayLocation *displayLocation() const;

private:
    // The day the series gave it, known from its stored start when read from a file.
    std::optional<int> dayNumberInSeries() const;

    SeriesSetterGuards m_seriesSetterGuards;
    mutable std::optional<int> m_dayNumber;
};

// Deletes an event the user took away. A generated occurrence's day becomes
// an exception of its series instead: the series would make the occurrence
// again, and that exception is what undo takes back.
void deleteEventOfTheUser(ManagedObject *event);
