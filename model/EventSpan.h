#pragma once

#include "platform/values/CalendarDate.h"

// Where a new event lies: its start, its end, and whether it takes whole days.
struct EventSpan
{
    CalendarDate start;
    CalendarDate end;
    bool allDay = false;
};
