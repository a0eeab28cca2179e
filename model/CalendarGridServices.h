#pragma once

// What the calendar asks of the grids on its pages. The grid classes live in
// a higher layer and implement this.
class CalendarGridServices
{
public:
    virtual ~CalendarGridServices() = default;

    // Renames the grid's day headers after the calendar's week-day names.
    virtual void syncWeekDayNames() = 0;
};
