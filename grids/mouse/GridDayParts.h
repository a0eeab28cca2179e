#pragma once

#include "grids/GridPoint.h"

#include <memory>

class Grid;
class GridDrag;

// What of a day's cell a press takes hold of: the day's number, wherever
// its style places it, or the freely placed picture of a selected day's
// style. Days the grid does not show have nothing to take hold of, nor has
// a number that is hidden.
class GridDayParts
{
public:
    explicit GridDayParts(Grid &grid) : m_grid(grid) {}

    // The drag of the part under `point` (the grid's own coordinates), or
    // none when the press is on no part that can be dragged.
    std::unique_ptr<GridDrag> dragAtPoint(const GridPoint &point) const;

private:
    Grid &m_grid;
};
