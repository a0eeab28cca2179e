#pragma once

#include "grids/GridPoint.h"
#include "platform/values/CalendarDate.h"

class Grid;
class ManagedObject;
struct GridDayShape;
struct GridEventShape;

// What of a grid lies under a point of the grid's own (unturned) space, from its cells (GridDayShapes) and the events its last pass
// drew in each. The first cell whose shape holds the point answers alone:
// an event of a neighbouring cell is never found through it. Only events
// still alive are answered.
class GridHitTesting
{
public:
    // Which of the events drawn in a cell under the point is meant, when
    // their shapes overlap.
    enum class Pick {
        FirstDrawn,
        // The one on top.
        LastDrawn,
    };

    // Null when no cell holds the point.
    static const GridDayShape *dayAtPoint(Grid &grid, const GridPoint &point);
    // The date of the cell under the point; null outside the grid's
    // rectangle (the title and day-name bands included) or between cells.
    static CalendarDate dateForPoint(Grid &grid, const GridPoint &point);
    static ManagedObject *eventAtPoint(Grid &grid, const GridPoint &point, Pick pick = Pick::FirstDrawn);
    // Of the events drawn in `day`: the event and the shape it was found by.
    struct EventHit
    {
        const GridEventShape *shape = nullptr;
        ManagedObject *event = nullptr;
    };
    static EventHit eventHitInDay(const Grid &grid, const GridDayShape &day, const GridPoint &point, Pick pick);
    static ManagedObject *eventInDayAtPoint(const Grid &grid, const GridDayShape &day, const GridPoint &point,
                                            Pick pick)
    {
        return eventHitInDay(grid, day, point, pick).event;
    }
};
