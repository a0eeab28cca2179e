#pragma once

#include "platform/values/CalendarDate.h"

#include <optional>

// The sheet that asks for a date to go to: a date picker with OK and Cancel.
// The window shows a real one; tests answer from a script.
class GoToDatePanel
{
public:
    virtual ~GoToDatePanel() = default;

    // Shows `preset` in the picker (null keeps the picker's date); answers
    // the chosen day, or nothing when the user cancelled.
    virtual std::optional<CalendarDate> runGoToDate(const CalendarDate &preset) = 0;
};
