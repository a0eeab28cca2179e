#pragma once

#include "elements/items/ElementSelection.h"
#include "platform/values/CalendarDate.h"

class Grid;
class GridPageView;
struct GridMouseEvent;

// What a press of the mouse inside a grid does, as the page view hands it
// on. Command and Option alone drag a separator, else a part of the day
// (the number or the picture); otherwise a press on a selected day (without
// Command alone) drags a part of it on a single click, and any other press
// goes to the grid's events first. On a grid that was already selected a
// press no drag or event took is a click on a cell:
// - outside every cell: all selections are cleared;
// - on an event (when the grid shows events): a single click selects it
//   alone, in the grid and calendar-wide, and brings forward what edits it;
//   a double click edits its title in place;
// - on a day: a single click selects it alone, or with Command alone adds
//   it or takes it away; a double click makes a new event on it when it
//   lies in the grid's interval, or outside it where the grid shows those
//   days.
// Each answers whether the press was taken.
class GridClicks
{
public:
    explicit GridClicks(Grid &grid) : m_grid(grid) {}

    bool handleMouseDown(const GridMouseEvent &event, ElementSelection alreadySelected, GridPageView &view);
    bool didClickGridElementWithEvent(const GridMouseEvent &event, GridPageView &view);

private:
    bool clickOnDay(const GridMouseEvent &event, const CalendarDate &date);
    bool doubleClickOnDay(const CalendarDate &date, GridPageView &view);
    // Answers that the click was not taken.
    bool clearAll();

    Grid &m_grid;
};
