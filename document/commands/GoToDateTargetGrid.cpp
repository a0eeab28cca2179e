/*
 * Picks the grid that a date command should act on, from elements listed front to back. The
 * frontmost selected grid gets the first chance; after that the search goes by date over all the
 * grids. Both public functions share this search and differ only in the purpose they pass. Null
 * means that no grid fits.
 */
#include "document/commands/GoToDateTargetGrid.h"

#include "grids/Grid.h"

namespace {

Grid *fullGrid(DisplayItem *item)
{
    auto *grid = dynamic_cast<Grid *>(item);
    return grid && grid->gridType() != Grid::MiniCalendarType ? grid : nullptr;
}

// Both ends count, and times of day are ignored.
bool drawsDay(const Grid &grid, const CalendarDate &date)
{
    return grid.gridDrawingStartDate().isLessThanOrEqualToIgnoringTime(date)
        && date.isLessThanOrEqualToIgnoringTime(grid.gridDrawingEndDate());
}

enum class TargetGridPurpose {
    GoToDate,
    NewEvent,
};

// The one search behind both: the purposes differ in what qualifies the
// frontmost selected grid and in whether a grid must show events.
Grid *searchTargetGrid(const QList<DisplayItem *> &frontToBack, const QList<DisplayItem *> &selected,
                 const CalendarDate &date, TargetGridPurpose purpose)
{
    const auto eligible = [purpose](DisplayItem *item) {
        Grid *grid = fullGrid(item);
        return grid && (purpose == TargetGridPurpose::GoToDate || grid->showEvents()) ? grid : nullptr;
    };
    // The frontmost selected grid comes first.
    for (DisplayItem *item : frontToBack) {
        if (!selected.contains(item) || !dynamic_cast<Grid *>(item))
            continue;
        Grid *grid = eligible(item);
        // A new event takes the selected grid whatever days it covers; going to a date needs the
        // date in its interval.
        if (grid && (purpose == TargetGridPurpose::NewEvent || grid->dateInInterval(date)))
            return grid;
        // Only the frontmost selected grid is tried. A selected mini calendar ends this loop too,
        // though it is not eligible itself.
        break;
    }
    Grid *lastDrawing = nullptr;
    for (DisplayItem *item : frontToBack) {
        Grid *grid = eligible(item);
        if (!grid || !drawsDay(*grid, date))
            continue;
        if (grid->dateInInterval(date))
            return grid;
        // Kept in case no grid has the date in its interval; later ones overwrite it, so the
        // rearmost wins.
        lastDrawing = grid;
    }
    return lastDrawing;
}

} // namespace

Grid *targetGridForGoToDate(const QList<DisplayItem *> &frontToBack, const QList<DisplayItem *> &selected,
                            const CalendarDate &date)
{
    return searchTargetGrid(frontToBack, selected, date, TargetGridPurpose::GoToDate);
}

Grid *targetGridForNewEvent(const QList<DisplayItem *> &frontToBack, const QList<DisplayItem *> &selected,
                            const CalendarDate &today)
{
    return searchTargetGrid(frontToBack, selected, today.beginningOfDay(), TargetGridPurpose::NewEvent);
}
