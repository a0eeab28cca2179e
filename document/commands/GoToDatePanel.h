#pragma once

#include "platform/values/CalendarDate.h"

#include <optional>

// What the go-to-date sheet is asked: the day it shows, null to keep the
// picker's, and the calendar's first and last days, the only ones it offers
// (a day the picker kept, or today, outside them gives way to the nearest).
struct GoToDateRequest
{
    CalendarDate preset;
    CalendarDate firstDay;
    CalendarDate lastDay;
};

// The sheet that asks for a date to go to: a date picker with OK and Cancel.
// The window shows a real one; tests answer from a script.
class GoToDatePanel
{
public:
    virtual ~GoToDatePanel() = default;

    // Answers the chosen day, or nothing when the user cancelled.
    virtual std::optional<CalendarDate> runGoToDate(const GoToDateRequest &request) = 0;
};
