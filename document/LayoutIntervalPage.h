#pragma once

#include "model/OVManagedObject.h"
#include "platform/values/CalendarDate.h"

class CalendarLayout;

// One page of a layout: the month, week or day that starts on its date, and
// the page elements standing on it.
class LayoutIntervalPage : public OVManagedObject
{
public:
    CalendarDate date() const;
    void setDate(const CalendarDate &date);
    CalendarLayout *calendarLayout() const;

    QList<ManagedObject *> displayItems() const;
    void addDisplayItemsObject(ManagedObject *item);
    void removeDisplayItemsObject(ManagedObject *item);
};
