#pragma once

#include "platform/store/ManagedObject.h"
#include "platform/values/CalendarDate.h"

class CalendarEvent;
class RecurringEvent;

// Where one occurrence of a series stands among its day's all-day events. The
// occurrences come and go with every regeneration of the series; this record,
// one per series and day, keeps the user's order across them.
class EventDisplayLocation : public ManagedObject
{
public:
    // -1 means no position.
    int allDayDisplayIndex() const;
    void setAllDayDisplayIndex(int index);
    CalendarEvent *parentEvent() const;
    void setParentEvent(CalendarEvent *event);
    RecurringEvent *recurringEvent() const;
    void setRecurringEvent(RecurringEvent *event);

    // "%Y%m%d" of the day.
    QString dateString() const;
    void setDateString(const QString &string);
    // The beginning of the day; null without a day.
    CalendarDate date() const;
    // Keeps only the day of `date`.
    void setDate(const CalendarDate &date);
    void updateRuntimeDateFromStringProperty();

    using ManagedObject::didChangeValueForKey;
    void didChangeValueForKey(const QString &key) override;
    void awakeFromFetch() override;
    // Gives a record of an old document, which kept its day as an archived
    // instant, its day string; answers whether it had none.
    bool fixDateBoundaries504();

private:
    mutable CalendarDate m_runtimeDate;
    bool m_inFixDateBoundaries504 = false;
};
