#pragma once

#include "grids/CellGridEventLayout.h"
#include "model/GridCellKind.h"

#include <QRectF>

#include <optional>

class CalendarDate;
class DayLayout;
class DisplayStyle;
class GridDayShapes;
class CellGrid;
class CellGridGeometry;
class QPainter;

// Draws a day-cell grid's content inside the element's fill and frame, in
// layers: the day cells; the events in them (CellGridEventLayout), unless
// the grid hides its events or a template is drawn; the day numbers that the
// events' text flows around, drawn after the events so that none covers
// them; the title band and its text; the day-name cells and their names. Each cell is
// drawn by its day layout's own style, else by the master of its kind.
// Every rectangle comes from the grid's geometry and cells, and the events
// are laid out once a drawing: by the cells when they are made for it, else
// before their shadows are cast; the shadows and the events are then drawn
// as placed.
//
// As it goes it keeps the grid's drawn edges, so that a rectangular cell of
// a grid without spacing joins the one drawn before it, and it records what
// it drew (GridDisplayRecord) afresh: the dates, the styles of each kind and
// where each day layout's cell went; the events' layout records the events
// with their outlines and the days that overflowed.
//
// A grid without an interval, without shown week days or without rows
// draws nothing.
class CellGridDrawing
{
public:
    explicit CellGridDrawing(CellGrid &grid) : m_grid(grid) {}

    void draw(QPainter &painter);

private:
    // The layout of a cell, if it has one, and the style that draws it.
    struct CellLook
    {
        DayLayout *layout;
        DisplayStyle *style;
    };
    CellLook lookOf(GridCellKind kind, const CalendarDate &date) const;
    // Recorded as drawn in `rect`.
    void record(GridCellKind kind, const CellLook &look, const QRectF &rect);

    void drawCells(QPainter &painter, const CellGridGeometry &geometry, const GridDayShapes &days);
    // The events as the cells' layout placed them when it was made for this
    // drawing; else laid out first.
    void drawEvents(QPainter &painter, const std::optional<CellGridPlacedEvents> &placedWithCells);
    void drawDayNumbers(QPainter &painter, const GridDayShapes &days);
    void drawTitle(QPainter &painter, const CellGridGeometry &geometry, const CalendarDate &start);
    void drawDayNames(QPainter &painter, const CellGridGeometry &geometry, const CalendarDate &start);

    CellGrid &m_grid;
};
