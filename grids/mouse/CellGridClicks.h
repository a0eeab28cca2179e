#pragma once

#include "grids/GridPoint.h"

class Event;
class GridPageView;
class CellGrid;
struct GridDayShape;
struct GridEventShape;
struct GridMouseEvent;

// What a day-cell grid does with the presses the page view hands it, besides
// the gaps and day parts it drags:
// - which presses it claims before the view starts moving elements: a
//   plain single click on a selected day, or on an event in a day;
// - clicks on the title band and the day-name cells select their layout
//   (made without a style when missing; command toggles it in the
//   selection); a double click on the title band edits the grid's title in
//   place;
// - clicks on events select them (command adds, or takes a selected one
//   away); a press on the one selected event starts dragging it to
//   another day (CellGridEventDrag), or on its picture sliding that
//   (EventPictureSlide), on the view's GridDragDriver.
class CellGridClicks
{
public:
    explicit CellGridClicks(CellGrid &grid) : m_grid(grid) {}

    bool willHandleEvent(const GridMouseEvent &event);
    // Answers whether the click was on a band; other points are the grid's
    // generic cells'.
    bool didClickBandWithEvent(const GridMouseEvent &event, GridPageView &view);
    // Answers whether the grid handled the click; no for a point on no event.
    bool didClickCalendarEventWithEvent(const GridMouseEvent &event, GridPageView &view);

private:
    struct Hit
    {
        const GridDayShape *day = nullptr;
        const GridEventShape *shape = nullptr;
        Event *event = nullptr;
    };
    // The first cell holding `point` and the first live event drawn there that does.
    Hit hitAt(const GridPoint &point);
    void editTitle(GridPageView &view);

    CellGrid &m_grid;
};
