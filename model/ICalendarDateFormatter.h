#pragma once

#include "model/RecurrenceDateFormatter.h"

// iCalendar's basic date form: writes "YYYYMMDD"; reads that, or a date-time
// "YYYYMMDDTHHMMSS" with or without a trailing "Z", keeping its wall clock
// (dates here belong to no zone).
class ICalendarDateFormatter : public RecurrenceDateFormatter
{
public:
    QString stringFromDate(const CalendarDate &date) const override;
    CalendarDate dateFromString(const QString &text) const override;
};
