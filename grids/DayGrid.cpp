#include "grids/DayGrid.h"

#include "grids/GridConstants.h"

QVariantMap DayGrid::dictionaryRepresentation() const
{
    QVariantMap dictionary = Grid::dictionaryRepresentation();
    dictionary.insert(EntityNameKey, DayGridEntity);
    return dictionary;
}
