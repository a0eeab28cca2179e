#pragma once

#include "graphics/Region.h"
#include "platform/values/CalendarDate.h"

#include <QHash>
#include <QRectF>
#include <QScopedValueRollback>

// One drawn date's cell, as a grid kind's layout pass makes it.
struct GridDayShape
{
    CalendarDate date;
    QRectF rect;
    // Where the cell is drawn.
    Region shape;
    // What the events' text flows around (the day number, for one).
    Region obstacles;
};

// A grid's cells by date, made by the grid kind when first asked for and
// dropped on every change that moves them. Dropping is ignored while the
// cells are being made, so a change the making itself sets off cannot throw
// away its half-made result.
class GridDayShapes
{
public:
    bool isEmpty() const { return m_shapes.isEmpty(); }
    const QHash<CalendarDate, GridDayShape> &shapes() const { return m_shapes; }
    // Keyed by the beginning of the cell's day.
    void insert(const GridDayShape &shape);
    void invalidate();

    bool isBuilding() const { return m_building; }
    [[nodiscard]] QScopedValueRollback<bool> building() { return QScopedValueRollback<bool>(m_building, true); }

    // The union of the cells (their obstacles) of every date from `first` to
    // `last`, both included; dates without a cell add nothing.
    Region shapeFromDate(const CalendarDate &first, const CalendarDate &last) const;
    Region obstaclesFromDate(const CalendarDate &first, const CalendarDate &last) const;

private:
    template<class Part>
    Region unionFromDate(const CalendarDate &first, const CalendarDate &last, Part part) const;

    QHash<CalendarDate, GridDayShape> m_shapes;
    bool m_building = false;
};
