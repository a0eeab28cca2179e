#pragma once

#include "model/Attribute.h"
#include "model/AttributeTable.h"
#include "model/ComputedAttribute.h"
#include "model/OVManagedObject.h"
#include "model/StoredDay.h"
#include "platform/values/CalendarDate.h"

class CalendarEvent;
class RecurringEvent;

// Where one occurrence of a series stands among its day's all-day events. The
// occurrences come and go with every regeneration of the series; this record,
// one per series and day, keeps the user's order across them.
class EventDisplayLocation : public OVManagedObject
{
public:
    struct Attributes : AttributeTable
    {
        Attribute<EventDisplayLocation, QString> dateString{this, "dateString"};
        Attribute<EventDisplayLocation, int> allDayDisplayIndex{this, "allDayDisplayIndex"};
        // The day as old documents kept it: an archived instant.
        Attribute<EventDisplayLocation, QByteArray> dateData{this, "dateData"};
        // The day read from the string, for bindings.
        ComputedAttribute<EventDisplayLocation, CalendarDate> date{this, "date", &EventDisplayLocation::setDate,
                                                                   nullptr};
    };
    static const Attributes &keys();

    // -1 means no position.
    int allDayDisplayIndex() const { return value(keys().allDayDisplayIndex); }
    void setAllDayDisplayIndex(int index) { setValue(keys().allDayDisplayIndex, index); }
    CalendarEvent *parentEvent() const;
    void setParentEvent(CalendarEvent *event);
    RecurringEvent *recurringEvent() const;
    void setRecurringEvent(RecurringEvent *event);

    // "%Y%m%d" of the day.
    QString dateString() const { return value(keys().dateString); }
    void setDateString(const QString &string);
    // The beginning of the day; null without a day.
    CalendarDate date() const;
    // Keeps only the day of `date`.
    void setDate(const CalendarDate &date);

    // Also answers "date" (a CalendarDate value).
    QVariant valueForKey(const QString &key) const override;
    using OVManagedObject::didChangeValueForKey;
    void didChangeValueForKey(const QString &key) override;
    void awakeFromFetch() override;
    // Gives a record of an old document, which kept its day as an archived
    // instant, its day string; answers whether it had none.
    bool fixDateBoundaries504();

private:
    StoredDay m_day{*this, keys().dateString, keys().dateData, keys().date};
};
