#pragma once

class GridDayShapes;
class CellGrid;
class CellGridGeometry;

// Makes a day-cell grid's cells (its day shapes): one for each shown date
// it draws, row by row from the drawing start date, each with its
// rectangle from the grid's geometry, the region the cell covers, the
// obstacle its style's day number makes for the events' text, and the flags
// its style draws it with. A grid without a drawing start date (no
// interval, or no shown week day) gets none.
class CellGridDayShapeBuilder
{
public:
    explicit CellGridDayShapeBuilder(CellGrid &grid) : m_grid(grid) {}

    void build(const CellGridGeometry &geometry, GridDayShapes &into) const;

private:
    CellGrid &m_grid;
};
