#pragma once

#include "platform/values/CalendarDate.h"

#include <QString>

// Writes and reads the dates inside rule text (UNTIL and the exception
// dates); each kind of file that carries rules supplies its own.
class RecurrenceDateFormatter
{
public:
    virtual ~RecurrenceDateFormatter() = default;
    virtual QString stringFromDate(const CalendarDate &date) const = 0;
    // A null date when the text is not a date.
    virtual CalendarDate dateFromString(const QString &text) const = 0;
};
