#pragma once

#include "model/Attribute.h"
#include "model/AttributeTable.h"
#include "model/OVManagedObject.h"
#include "platform/values/CalendarDate.h"

class CalendarLayout;

// One page of a layout: the month, week or day that starts on its date, and
// the page elements standing on it.
class LayoutIntervalPage : public OVManagedObject
{
public:
    struct Attributes : AttributeTable
    {
        Attribute<LayoutIntervalPage, QString> dateString{this, "dateString"};
        Attribute<LayoutIntervalPage, QByteArray> arrangedDisplayItemsData{this, "arrangedDisplayItemsData"};
    };
    static const Attributes &keys();

    CalendarDate date() const;
    void setDate(const CalendarDate &date);
    CalendarLayout *calendarLayout() const;

    QList<ManagedObject *> displayItems() const;
    void addDisplayItemsObject(ManagedObject *item);
    void removeDisplayItemsObject(ManagedObject *item);
};
