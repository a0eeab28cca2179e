#pragma once

#include "graphics/Region.h"
#include "grids/CellDrawingFlags.h"
#include "platform/values/CalendarDate.h"

#include <QHash>
#include <QList>
#include <QRectF>
#include <QScopedValueRollback>

class Event;

// One event as drawn in a day's cell (or in a bar crossing it): the region
// its frame takes, for hit tests, and what the days after it in its week row
// need to flow their own events around it.
struct GridEventShape
{
    // By identity; never reached through here after the pass that drew it.
    const Event *event = nullptr;
    Region shape;
    // The band the event takes across the whole width of its day (or bar).
    Region wholeDayShape = {};
    // Where its picture is drawn; null without one.
    QRectF imageRect = {};
    // Drawn as bare text, without a frame or fill.
    bool unframed = false;
    // A bar laid out in an earlier day of the row, carried into this one.
    bool heldOver = false;
};

// One drawn date's cell, as a grid kind's layout pass makes it.
struct GridDayShape
{
    CalendarDate date;
    QRectF rect;
    // Where the cell is drawn.
    Region shape;
    // What the events' text flows around (the day number, for one).
    Region obstacles;
    // How the cell's style draws it: in the interval, and whether the grid
    // shows the days outside it.
    CellDrawingFlags flags = {};
    // The events laid out in the cell, in drawing order; filled by the
    // events' layout, emptied with the cells.
    QList<GridEventShape> eventShapes = {};
    // Where the day number is fitted, when not the whole cell: a cell too
    // small for its number and a mark beside it gives the number less.
    QRectF numberRoom = {};

    QRectF numberRect() const { return numberRoom.isNull() ? rect : numberRoom; }
};

// A grid's cells by date, made by the grid kind when first asked for and
// dropped on every change that moves them. Dropping is ignored while the
// cells are being made, so a change the making itself sets off cannot throw
// away its half-made result.
class GridDayShapes
{
public:
    bool isEmpty() const { return m_days.isEmpty(); }
    // In the order they were made: a month grid's row by row.
    const QList<GridDayShape> &days() const { return m_days; }
    // The cell of the day of `date`; null when it has none.
    const GridDayShape *dayForDate(const CalendarDate &date) const;
    // Keyed by the beginning of the cell's day; a day's second cell replaces its first.
    void insert(const GridDayShape &shape);
    // Adds an event drawn in the cell of the day of `date`; nothing for a
    // day without a cell.
    void addEventShape(const CalendarDate &date, const GridEventShape &shape);
    // Empties every cell's events before a new layout of them.
    void clearEventShapes();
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

    QList<GridDayShape> m_days;
    QHash<CalendarDate, qsizetype> m_indexByDate;
    bool m_building = false;
};
