/*
 * Answers for column 0 from the grid's date; other columns get a null week day or date.
 */
#include "grids/DayGrid.h"

#include "grids/GridConstants.h"

GridWeekDay *DayGrid::weekDayOfColumn(int column) const
{
    const CalendarDate day = gridDate();
    return column == 0 && !day.isNull() ? weekDayCatalogue().weekDayOfWeek(day.dayOfWeek()) : nullptr;
}

CalendarDate DayGrid::dateOfColumn(int column, const CalendarDate &start) const
{
    return column == 0 ? start : CalendarDate();
}

QVariantMap DayGrid::dictionaryRepresentation() const
{
    QVariantMap dictionary = Grid::dictionaryRepresentation();
    // Replaces any entity name the base class has put there.
    dictionary.insert(EntityNameKey, DayGridEntity);
    return dictionary;
}
