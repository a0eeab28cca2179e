#pragma once

#include "platform/values/CalendarDate.h"

#include <QPointF>

class Grid;
class ManagedObject;

// What of a grid lies under a point of its layout: the date of the cell the
// point is in (within the grid's rectangle), and the event whose outline,
// drawn in the last pass, holds the point inside that cell. Only events
// still alive are answered.
class GridHitTesting
{
public:
    static CalendarDate dateForPoint(Grid &grid, const QPointF &point);
    static ManagedObject *eventAtPoint(Grid &grid, const QPointF &point);
};
