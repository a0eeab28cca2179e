#include "document/commands/GoToDateTargetGrid.h"

#include "grids/Grid.h"

namespace {

Grid *fullGrid(DisplayItem *item)
{
    auto *grid = dynamic_cast<Grid *>(item);
    return grid && grid->gridType() != Grid::MiniCalendarType ? grid : nullptr;
}

bool drawsDay(const Grid &grid, const CalendarDate &date)
{
    return grid.gridDrawingStartDate().isLessThanOrEqualToIgnoringTime(date)
        && date.isLessThanOrEqualToIgnoringTime(grid.gridDrawingEndDate());
}

} // namespace

Grid *targetGridForGoToDate(const QList<DisplayItem *> &frontToBack, const QList<DisplayItem *> &selected,
                            const CalendarDate &date)
{
    for (DisplayItem *item : frontToBack) {
        if (!selected.contains(item))
            continue;
        Grid *grid = fullGrid(item);
        if (grid && grid->dateInInterval(date))
            return grid;
        break;
    }
    Grid *lastDrawing = nullptr;
    for (DisplayItem *item : frontToBack) {
        Grid *grid = fullGrid(item);
        if (!grid || !drawsDay(*grid, date))
            continue;
        if (grid->dateInInterval(date))
            return grid;
        lastDrawing = grid;
    }
    return lastDrawing;
}
