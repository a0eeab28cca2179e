#pragma once

#include "model/CalendarDocumentServices.h"
#include "platform/values/CalendarDate.h"

#include <QSet>

class DayLayout;
class Grid;

// Selecting day cells of a grid by their layouts: one alone, more added,
// some taken away, or the day of a date. Every change goes through the
// grid's setSelectedDayLayouts (so the styles the inspector edits follow);
// a selection left empty is no selection.
class GridDaySelection
{
public:
    explicit GridDaySelection(Grid &grid) : m_grid(grid) {}

    bool isSelectedDayLayout(const DayLayout *layout) const;
    // Null selects none.
    void setSelectedDayLayout(DayLayout *layout);
    void addToSelectedDayLayouts(const QSet<DayLayout *> &layouts);
    void removeFromSelectedDayLayouts(const QSet<DayLayout *> &layouts);
    // In when it was out, out when it was in.
    void toggleSelectedDayLayout(DayLayout *layout);
    // The day of `date` when it lies in the grid's interval (its layout made,
    // without an own style, when it has none), alone or added to the days
    // selected; a date outside the interval only clears the selection when
    // it replaces it.
    void selectDate(const CalendarDate &date, SelectionChange change);

private:
    Grid &m_grid;
};
