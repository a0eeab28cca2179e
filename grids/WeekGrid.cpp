#include "grids/WeekGrid.h"

#include "grids/GridConstants.h"

namespace {

// Of seven, the most of a week a page can hold when another holds more.
constexpr int DaysEnoughForTheWeek = 4;

} // namespace

CalendarDate WeekGrid::dayInShownWeek() const
{
    const CalendarDate first = pageStartDate();
    const CalendarDate last = pageEndDate();
    if (first.isNull())
        return first;
    // The page's fourth day lies in the week holding most of a long page.
    const CalendarDate fourth = first.dateByAddingDays(DaysEnoughForTheWeek - 1);
    return last.isNull() ? first : fourth.earlierDateIgnoringTime(last).laterDateIgnoringTime(first);
}

CalendarDate WeekGrid::gridDrawingStartDate() const
{
    return weekDayCatalogue().firstDrawnDateOfWeek(dayInShownWeek());
}

CalendarDate WeekGrid::gridDrawingEndDate() const
{
    return weekDayCatalogue().lastDrawnDateOfWeek(dayInShownWeek());
}

QVariantMap WeekGrid::dictionaryRepresentation() const
{
    QVariantMap dictionary = Grid::dictionaryRepresentation();
    dictionary.insert(EntityNameKey, WeekGridEntity);
    return dictionary;
}
