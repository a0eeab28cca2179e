#pragma once

#include "grids/CellGrid.h"

// A grid of one day (entity "DayGrid"): the page's first day as one day
// cell under its day name, drawn also when that week day is hidden; its
// cell, events, looks and clicks are every CellGrid's. It answers the base
// grid's questions: no week rows, no day columns.
class DayGrid : public CellGrid
{
public:
    int cellRowCount() const override { return 1; }
    // One column, of the day's week day; its day-name look is kept under the day.
    int columnCount() const override { return 1; }
    GridWeekDay *weekDayOfColumn(int column) const override;
    CalendarDate dateOfColumn(int column, const CalendarDate &start) const override;
    // Its cells leave room for the start times of timed events.
    bool showsEventStartTimes() const override { return true; }
    // Names its entity, so that a copy pastes as a day grid.
    QVariantMap dictionaryRepresentation() const override;
};
