#pragma once

#include "platform/values/CalendarDate.h"

#include <ostream>

// Lets failing expectations show dates readably.
inline void PrintTo(const CalendarDate &date, std::ostream *out)
{
    *out << (date.isNull() ? std::string("null")
                           : date.descriptionDateOnly().toStdString() + " "
                               + QString::asprintf("%02d:%02d:%02d", date.hourOfDay(), date.minuteOfHour(),
                                                   date.secondOfMinute()).toStdString());
}
