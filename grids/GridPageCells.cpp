#include "grids/GridPageCells.h"

#include "grids/Grid.h"

void GridPageCells::forEach(const Grid &grid, const Visit &visit)
{
    const CalendarDate start = grid.gridDrawingStartDate();
    const CalendarDate end = grid.gridDrawingEndDate();
    if (start.isNull() || end.isNull())
        return;
    visit(GridCellKind::Title, start);
    for (int column = 0; column < grid.columnCount(); ++column)
        visit(GridCellKind::DayName, grid.dateOfColumn(column, start));
    for (CalendarDate date = start.beginningOfDay(); !date.isNull() && date.isLessThanOrEqualToIgnoringTime(end);
         date = date.dateByAddingOneDay())
        visit(grid.dateInInterval(date) ? GridCellKind::InInterval : GridCellKind::OutOfInterval, date);
}
