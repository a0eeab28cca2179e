#pragma once

#include "platform/values/CalendarDate.h"

// Days the grid and document tests name again and again.
inline CalendarDate day(int year, int month, int dayOfMonth)
{
    return CalendarDate(year, month, dayOfMonth);
}

// A day of January 2008, the month most grid fixtures show.
inline CalendarDate jan(int dayOfMonth)
{
    return CalendarDate(2008, 1, dayOfMonth);
}
