/*
 * Looks up the calendar's saved appearance bytes by grid type and hands them to ElementAppearance,
 * which applies them on insert or restore.
 */
#include "grids/GridAppearance.h"

#include "elements/items/ElementAppearance.h"
#include "grids/Grid.h"
#include "model/Calendar.h"

QByteArray GridAppearance::savedDefaultAppearance(const Grid &grid)
{
    const Calendar *calendar = grid.calendar();
    // A grid without a calendar gives the same empty array as a type with no default here.
    if (!calendar)
        return {};
    if (grid.gridType() == Grid::MonthGridType)
        return calendar->defaultMonthGridAppearanceData();
    if (grid.gridType() == Grid::MiniCalendarType)
        return calendar->defaultMiniCalendarAppearanceData();
    return {};
}

void GridAppearance::setupAppearanceAfterInsert(Grid &grid)
{
    ElementAppearance::setUp(grid, savedDefaultAppearance(grid));
}

void GridAppearance::restoreToDefaultAppearance(Grid &grid)
{
    ElementAppearance::restoreToDefault(grid, savedDefaultAppearance(grid));
}
