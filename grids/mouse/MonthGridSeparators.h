#pragma once

#include "grids/GridPoint.h"

#include <QList>
#include <QRectF>

#include <optional>

class CellGridGeometry;

// The gaps between a month grid's week rows and between its columns, where
// the pointer takes hold of them to give rows and columns sizes of their
// own. A gap lies exactly where the layout leaves the spacing between two
// slots, but is at least MinimumThickness thick, so that it can be grabbed
// even in a grid without spacing. Rectangles in the grid's own coordinates.
//
// A dragged gap stays between its neighbours: its top (left) edge cannot
// come nearer than the gap's thickness to the gap before it or the grid's
// edge, nor its bottom (right) edge to the next.
class MonthGridSeparators
{
public:
    static constexpr float MinimumThickness = 2;

    // Rows are stored per month, columns for the whole calendar.
    enum class Axis {
        Rows,
        Columns,
    };
    struct Separator
    {
        Axis axis;
        int index;
        bool operator==(const Separator &) const = default;
    };
    // How far one gap may travel, along its axis: its top (left) edge stays
    // between `first` and `last`.
    struct Travel
    {
        float first = 0;
        float last = 0;
    };

    explicit MonthGridSeparators(const CellGridGeometry &geometry);

    // The gaps between the rows, top to bottom (one fewer than rows), and
    // between the columns, left to right; none at all in a grid without
    // rows or without columns.
    QList<QRectF> horizontalSeparators() const { return m_rows; }
    QList<QRectF> verticalSeparators() const { return m_columns; }

    // The gap under `point`: rows before columns, and of overlapping gaps the
    // later one.
    std::optional<Separator> separatorAtPoint(const GridPoint &point) const;
    Travel travel(const Separator &separator) const;
    // Along the axis: the grid's top (left) edge and its height (width), and
    // the gaps' thickness.
    float gridStart(Axis axis) const;
    float gridLength(Axis axis) const;
    float thickness(Axis axis) const { return axis == Axis::Rows ? m_rowThickness : m_columnThickness; }

private:
    const QList<QRectF> &separators(Axis axis) const { return axis == Axis::Rows ? m_rows : m_columns; }

    QRectF m_gridRect;
    float m_rowThickness;
    float m_columnThickness;
    QList<QRectF> m_rows;
    QList<QRectF> m_columns;
};
