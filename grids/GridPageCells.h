#pragma once

#include "model/GridCellKind.h"
#include "platform/values/CalendarDate.h"

#include <functional>

class Grid;

// The cells of the page a grid shows, each by its kind and the date its day
// layout is filed under: the title (the drawing start date), the day names
// (the dates of the first drawn week's columns), then every drawn date in
// order, inside or outside the interval. None without drawing dates.
class GridPageCells
{
public:
    using Visit = std::function<void(GridCellKind kind, const CalendarDate &date)>;
    static void forEach(const Grid &grid, const Visit &visit);
};
