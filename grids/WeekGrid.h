#pragma once

#include "grids/CellGrid.h"

// A grid of one week (entity "WeekGrid"): one row of day cells, a column for
// each shown week day from the grid's week start day, with the day names
// over them; its cells, events, looks and clicks are every CellGrid's.
//
// The week shown is the one that holds most of the page's days: a weekly
// page runs from Sunday whatever day the grid starts its weeks on, so a
// grid starting on Monday shows that page's Monday to the Sunday after it;
// a daily page's week holds its day, a monthly page's is its first week
// with four days or more in the month. Every day of it is in the interval.
class WeekGrid : public CellGrid
{
public:
    // The week shown, its first and last drawn days (hidden week days left out).
    CalendarDate gridDrawingStartDate() const override;
    CalendarDate gridDrawingEndDate() const override;

    bool hasWeekRows() const override { return true; }
    bool hasDayColumns() const override { return true; }
    int maxWeekCount() const override { return 1; }
    int cellRowCount() const override { return 1; }
    // Its cells leave room for the start times of timed events.
    bool showsEventStartTimes() const override { return true; }
    // Names its entity, so that a copy pastes as a week grid.
    QVariantMap dictionaryRepresentation() const override;

private:
    // A day of the week shown; null off a layout.
    CalendarDate dayInShownWeek() const;
};
